/*
 * Posts quantities to an item's total and to its warehouse row, and works out the moving average
 * cost. moveStock writes one movement straight through the transaction, while moveStocks reads the
 * rows of a whole slip first, moves them in memory and then writes. In both, beforeMove runs
 * before the quantity changes, so a caller can work from the old stock.
 */
#include "trading/stock.h"

#include "data/st/goods.h"

namespace trading {

using st::dgoods;
using st::goods;

void moveStock(db::Transaction& transaction, const QString& goodno, const QString& warehouse, Decimal quantity,
               const std::function<void(db::Row& goods)>& beforeMove) {
    transaction.updateAll(goods, goods.goodno == goodno, [&](db::Row& item) {
        if (beforeMove)
            beforeMove(item);
        item.add(goods.quantity, quantity);
    });
    const db::Condition held = dgoods.stno == warehouse && dgoods.goodno == goodno;
    // A count of 0 means that the warehouse has no row for the item yet; taking out then starts
    // one with a negative quantity.
    if (transaction.updateAll(dgoods, held, [&](db::Row& row) { row.add(dgoods.quantity, quantity); }) == 0) {
        transaction.insert(
            db::Row(dgoods).set(dgoods.stno, warehouse).set(dgoods.goodno, goodno).set(dgoods.quantity, quantity));
    }
}

void moveStocks(db::Transaction& transaction, const QString& warehouse, const std::vector<StockMove>& moves,
                const db::Columns& fields,
                const std::function<void(db::Row& goods, const StockMove& move)>& beforeMove) {
    if (moves.empty())
        return;
    std::vector<Value> codes;
    for (const StockMove& move : moves)
        codes.emplace_back(move.goodno);
    db::Database& database = transaction.database();
    db::Columns itemFields{goods.goodno, goods.quantity};
    itemFields.insert(itemFields.end(), fields.begin(), fields.end());
    const db::Rows itemsRead = database.rows(db::from(goods).where(db::oneOf(goods.goodno, codes)), itemFields);
    const db::Rows heldRead =
        database.rows(db::from(dgoods).where(dgoods.stno == warehouse && db::oneOf(dgoods.goodno, codes)),
                      {dgoods.goodno, dgoods.quantity});
    // As read and as they become, by goods code; an item of several lines moves once for each of them, in their order.
    std::map<QString, std::pair<const db::Row*, db::Row>> items, held;
    // The maps point into itemsRead and heldRead for the old versions, so both must stay alive and
    // unchanged until the updates below.
    for (const db::Row& item : itemsRead)
        items.try_emplace(item[goods.goodno], &item, item);
    for (const db::Row& row : heldRead)
        held.try_emplace(row[dgoods.goodno], &row, row);
    std::map<QString, Decimal> added; // to warehouse rows that do not exist yet
    for (const StockMove& move : moves) {
        // The maps are keyed by codes as read, so the line's code is fitted to the column before
        // the lookup.
        const QString code = goods.goodno.fitted(move.goodno).text();
        if (const auto item = items.find(code); item != items.end()) {
            // With 10 in stock and two lines of 5 for one item, the second call sees 15.
            if (beforeMove)
                beforeMove(item->second.second, move);
            item->second.second.add(goods.quantity, move.quantity);
        }
        if (const auto row = held.find(code); row != held.end())
            row->second.second.add(dgoods.quantity, move.quantity);
        else
            added[code] += move.quantity;
    }
    // Forced, as the rows hold only some of their fields; a row without a change is not written.
    for (const auto& [code, versions] : items)
        transaction.update(*versions.first, versions.second);
    for (const auto& [code, versions] : held)
        transaction.update(*versions.first, versions.second);
    // Lines of 3 and 4 for a missing row have been summed, so one row of 7 goes in.
    for (const auto& [code, quantity] : added)
        transaction.insert(
            db::Row(dgoods).set(dgoods.stno, warehouse).set(dgoods.goodno, code).set(dgoods.quantity, quantity));
}

void advance(db::Row& goods, const db::Date& field, QDate date) {
    if (date.isValid() && goods[field] < date)
        goods.set(field, date);
}

Decimal averagedCost(Decimal stock, Decimal cost, Decimal added, Decimal value, const rt::Decimals& decimals) {
    const Decimal held = (stock * cost).rounded(decimals.price);
    const Decimal after = (stock + added).rounded(decimals.quantity);
    if (held + value < 0 || after <= 0)
        return cost;
    // 10 units at 5 plus 10 units worth 70 give 120 / 20 = 6.
    const Decimal average = ((held + value) / after).rounded(decimals.price);
    return average.isZero() ? cost : average;
}

Decimal restoredCost(Decimal stock, Decimal cost, Decimal removed, Decimal value, int priceDecimals) {
    const Decimal remaining = stock - removed;
    if (remaining <= 0 || (cost * stock).rounded(priceDecimals) < value)
        return cost;
    // Rounding can keep this from undoing averagedCost exactly. At two decimals, 1 unit at 1 plus
    // 2 worth 3 averages 1.33, and taking them out again gives 3.99 - 3 = 0.99.
    return ((cost * stock - value) / remaining).rounded(priceDecimals);
}

} // namespace trading
