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
    if (transaction.updateAll(dgoods, held, [&](db::Row& row) { row.add(dgoods.quantity, quantity); }) == 0) {
        transaction.insert(
            db::Row(dgoods).set(dgoods.stno, warehouse).set(dgoods.goodno, goodno).set(dgoods.quantity, quantity));
    }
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
    const Decimal average = ((held + value) / after).rounded(decimals.price);
    return average.isZero() ? cost : average;
}

Decimal restoredCost(Decimal stock, Decimal cost, Decimal removed, Decimal value, int priceDecimals) {
    const Decimal remaining = stock - removed;
    if (remaining <= 0 || (cost * stock).rounded(priceDecimals) < value)
        return cost;
    return ((cost * stock - value) / remaining).rounded(priceDecimals);
}

} // namespace trading
