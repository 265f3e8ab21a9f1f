// The rows of the stock reports: each item's stock in a chosen unit, and the stock per warehouse, as kept or counted
// again from the slips.
#pragma once

#include "platform/db/criteria.h"
#include "platform/db/database.h"
#include "runtime/reports/runner.h"

namespace purchasing {

/// The options "大單位", "中單位", "單 位".
enum class StockUnit { Big = 1, Middle, Base };

struct StockCriteria {
    db::Span goods;
    QString kind; ///< blank for all; compared on the first ten characters
    StockUnit unit = StockUnit::Base;
    bool withZeroes = true;
    bool withDiscontinued = true;
};

/// `rpgqty`, or nothing when no item lies in the range and kind (the other choices may leave an empty report).
std::optional<rt::ReportJob> goodsStock(db::Database& database, const StockCriteria& criteria);

/// How `pdgqty` lays the stock out: plain, without subtotals, or with the weights.
enum class WarehouseLayout { Plain, NoSubtotals, Weights };

struct WarehouseCriteria {
    StockCriteria stock; ///< withZeroes and withDiscontinued as "列印方式" leaves them
    db::Span warehouses;
    WarehouseLayout layout = WarehouseLayout::Plain;
    /// Counted again from the purchase and sales lines up to this day, in place of the stock as kept.
    std::optional<QDate> countedUntil;
};

/// `rpdgqty`, `rpdgqty2` or `rpdgqtyw`, or nothing when no row is left. Nothing stored changes.
std::optional<rt::ReportJob> warehouseStock(db::Database& database, const WarehouseCriteria& criteria);

} // namespace purchasing
