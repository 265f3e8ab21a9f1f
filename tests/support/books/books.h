// An auditor for bills and receipts. It adds up the stored rows by itself and shares no code with the postings.
#pragma once

#include "platform/db/database.h"

#include <QStringList>

namespace test {

/// One line for each running total that is not the sum over its documents, each number given twice, each line without
/// its header and each cheque that the register lacks. Empty when the books are in order.
QStringList discrepancies(db::Database& database);

/// What the goods hold, in all and in each warehouse (keyed "warehouse/item"), as stored at a moment.
struct StockTaking {
    std::map<QString, Decimal> items;
    std::map<QString, Decimal> warehouses;
    std::map<QString, Decimal> credits; ///< each customer's credit in use
};
StockTaking takeStock(db::Database& database);

/// The same for purchases, sales and payments: each item's stock, in all and in each warehouse, that is not `opening`
/// plus the purchase lines less the sales lines stored since; each slip's paid amount and discount that are not the
/// sums of the write-off lines that name it; each customer's credit in use that is not `opening` plus its stored sales
/// less its stored receipts; and each cheque of a stored payment or receipt without exactly one register row.
QStringList tradingDiscrepancies(db::Database& database, const StockTaking& opening);

} // namespace test
