// Stock: what each goods item holds in all warehouses (`goods.quantity`) and in each (`dgoods`), both in its base unit,
// and its moving average cost. Purchases put quantities in and sales take them out, by the same posting.
//
// Whatever happens, an item's stock, in total and in each warehouse, is its opening quantity plus the signed sum of the
// stored slip lines. A posting within a save takes out the stored slip first and then puts in the new one.
#pragma once

#include "platform/db/database.h"
#include "runtime/settings.h"

namespace trading {

/// Adds `quantity` to the item's stock and to its stock in `warehouse`; a negative one takes out. A warehouse without a
/// row for the item gets one. An item that is not in `goods` moves only its warehouse row. `beforeMove` sees the goods
/// row while it still holds the old quantity, to work out the cost or a date.
void moveStock(db::Transaction& transaction, const QString& goodno, const QString& warehouse, Decimal quantity,
               const std::function<void(db::Row& goods)>& beforeMove = {});

struct StockMove {
    QString goodno;
    Decimal quantity;
};
/// The same for the lines of one slip, in their order, with one read of the goods and of the warehouse's rows and one
/// write of each row that changes. `beforeMove` is given the element of `moves` that is being made, and the goods row
/// with only its code, its quantity and `fields` read: the others are blank.
void moveStocks(db::Transaction& transaction, const QString& warehouse, const std::vector<StockMove>& moves,
                const db::Columns& fields = {},
                const std::function<void(db::Row& goods, const StockMove& move)>& beforeMove = {});

/// Sets a date of the goods row that only moves forward (`lastin`, `lastout`).
void advance(db::Row& goods, const db::Date& field, QDate date);

/// The moving average after `added` units worth `value` come into a stock of `stock` units at `cost`: the value of the
/// stock and of the line over the new quantity. It stays `cost` where the new quantity is not above 0, where the value
/// would be negative, and where the average comes out as 0.
Decimal averagedCost(Decimal stock, Decimal cost, Decimal added, Decimal value, const rt::Decimals& decimals);
/// The average before `removed` units worth `value` had come in: what `averagedCost` took from it. It stays `cost`
/// where no stock would remain, or where the stock is worth less than the line, as after goods were sold below cost.
Decimal restoredCost(Decimal stock, Decimal cost, Decimal removed, Decimal value, int priceDecimals);

} // namespace trading
