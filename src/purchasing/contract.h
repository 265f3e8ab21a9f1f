// The materials of a contract that a purchase for its project can take (代合約).
#pragma once

#include "data/eg/contract.h"
#include "platform/db/database.h"

namespace purchasing {

/// The working list is made of contract material rows, one per goods code: `tradeqty` the contract quantity, and these
/// fields of it hold the rest.
inline const db::Number& materialTick = eg::citemi.line_no;       ///< 1 when chosen
inline const db::Number& materialBought = eg::citemi.pquan1;      ///< already purchased for the project
inline const db::Number& materialOutstanding = eg::citemi.pquan2; ///< not yet purchased

/// One row for each goods code of the project's materials that is not yet wholly purchased, texts and price from its
/// first contract line. What this slip has stored counts as purchased.
db::Rows unpurchasedMaterials(db::Database& database, const QString& project);

/// A purchase line for a chosen material: its goods, unit, the quantity still to buy and the price by the setting.
db::Row lineForMaterial(db::Database& database, const db::Row& material, const QString& supplier);

} // namespace purchasing
