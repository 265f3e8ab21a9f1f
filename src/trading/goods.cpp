/*
 * Resolves typed text to a goods code and builds the in-memory list for a bulk add. Items read
 * from the database are turned into list rows one by one, and the ticked ones are later picked out
 * of that list without another query.
 */
#include "trading/goods.h"

#include "data/st/goods.h"

namespace trading {

using st::goods;

const BulkGoods bulkGoods;

std::optional<QString> goodsNamed(db::Database& database, const QString& typed, bool byBarcode) {
    if (typed.trimmed().isEmpty())
        return std::nullopt;
    // A barcode that is not found falls through to the code lookup, so either kind of entry works.
    if (byBarcode) {
        if (const auto item = database.find(goods.gbarcode, typed))
            return (*item)[goods.goodno];
    }
    // The text is trimmed for the blank test alone; here it is looked up and returned as typed.
    if (database.find(goods.goodno, typed))
        return typed;
    return std::nullopt;
}

db::Row bulkRowOf(const db::Row& item) {
    db::Row row(bulkGoods);
    row.set(bulkGoods.chktype, 0).set(bulkGoods.tradeqty, 0).set(bulkGoods.saleprice, 0);
    // The list price is taken twice, as listprice and as the reference price saleprice2, while
    // saleprice stays 0.
    const std::pair<const db::Column&, const db::Column&> taken[] = {
        {bulkGoods.goodno, goods.goodno},       {bulkGoods.goodname, goods.goodname},
        {bulkGoods.quantity, goods.quantity},   {bulkGoods.unit, goods.unit},
        {bulkGoods.listprice, goods.listprice}, {bulkGoods.cost, goods.cost},
        {bulkGoods.punit1, goods.punit1},       {bulkGoods.punit2, goods.punit2},
        {bulkGoods.pquan1, goods.pquan1},       {bulkGoods.pquan2, goods.pquan2},
        {bulkGoods.scost, goods.scost},         {bulkGoods.saleprice2, goods.listprice}};
    for (const auto& [mine, its] : taken)
        row.setValue(mine, item.value(its));
    return row;
}

db::Rows goodsForBulkAdd(db::Database& database, const db::Span& codes, const QString& name) {
    const db::Rows items =
        database.rows(db::from(goods)
                          .where(db::within(goods.goodno, codes) && db::containsIfGiven(goods.goodname, name))
                          .orderBy({goods.goodno}));
    db::Rows rows;
    rows.reserve(items.size());
    for (const db::Row& item : items)
        rows.push_back(bulkRowOf(item));
    return rows;
}

db::Rows tickedGoods(const db::Rows& list) {
    db::Rows ticked;
    // Any value other than zero counts as a tick.
    for (const db::Row& row : list)
        if (!row[bulkGoods.chktype].isZero())
            ticked.push_back(row);
    return ticked;
}

} // namespace trading
