// Small rules on customers, suppliers, goods and code tables: what a copy takes, whom to dial, what is mirrored.
#pragma once

#include "platform/db/database.h"

#include <QStringList>

namespace masterdata {

/// The fields that 複製 takes from another record.
db::Columns copiedCustomerFields();
db::Columns copiedSupplierFields();
db::Columns copiedGoodsFields();

/// The code of the first other stored record that has the same `field` as this one.
std::optional<QString> otherWithSame(db::Database& database, const db::Row& record, const db::Text& field,
                                     const db::Text& key);

/// The numbers that are given, then those of `list` that a comma ends.
QStringList numbersToDial(const QStringList& numbers, const QString& list);

/// Brings the departments into ga::dept, from which documents pick theirs, as far as the settings ask for it.
void mirrorDepartments(db::Transaction& transaction, const db::Rows& departments);
/// Replaces the trading side's copy of the document categories, unless the settings switch that off.
void mirrorCategories(db::Transaction& transaction, const db::Rows& categories);

} // namespace masterdata
