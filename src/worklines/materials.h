// The rules of a material sub-line (細項): what the goods master fills in, and its quantity formula.
#pragma once

#include "platform/db/database.h"
#include "worklines/fields.h"

namespace worklines {

/// Gives the sub-line the name, size, unit, prices and formula of its goods, each only where it is still blank or 0.
/// A code that is not on file fills nothing.
void fillFromGoods(db::Database& database, db::Row& subLine, const SubLineFields& fields);

/// The values of nA to nE.
using Measures = std::array<Decimal, measureCount>;
/// "nA" for 0.
QString measureName(size_t index);

/// The formula's value, rounded to the quantity decimals. Nothing when it is unsound or does not fit the field.
std::optional<Decimal> formulaQuantity(const QString& formula, const Measures& measures, const db::Number& field);

} // namespace worklines
