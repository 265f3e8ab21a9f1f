// Finding goods items for slip lines: by what the clerk typed, or many at once for the bulk add.
#pragma once

#include "data/st/goods.h"
#include "platform/db/criteria.h"
#include "platform/db/database.h"

namespace trading {

/// The code of the item that `typed` names: by its barcode first where `byBarcode`, then by its code.
std::optional<QString> goodsNamed(db::Database& database, const QString& typed, bool byBarcode);

/// The units and packs of a line come from its item once: blank names and factors of 0 take the item's.
template <class Line>
void takePacking(db::Row& line, const Line& fields, const db::Row& item) {
    using st::goods;
    const std::pair<const db::Text&, const db::Text&> units[] = {
        {fields.punit1, goods.punit1}, {fields.punit2, goods.punit2}, {fields.unit, goods.unit}};
    for (const auto& [mine, its] : units) {
        if (line[mine].trimmed().isEmpty())
            line.set(mine, item[its]);
    }
    const std::pair<const db::Number&, const db::Number&> factors[] = {{fields.pquan1, goods.pquan1},
                                                                       {fields.pquan2, goods.pquan2}};
    for (const auto& [mine, its] : factors) {
        if (line[mine].isZero())
            line.set(mine, item[its]);
    }
}
/// The working list of the bulk add (整批代入) that both slips fill: a tick, the item's data, the quantity typed for
/// the slip, and the price the slip gives it afterwards.
struct BulkGoods : db::Table {
    BulkGoods() : Table("bulkgoods") {}
    db::Number chktype{this, "chktype", 1};
    db::Text goodno{this, "goodno", 20};
    db::Text goodname{this, "goodname", 40};
    db::Number quantity{this, "quantity", 13, 3};
    db::Number tradeqty{this, "tradeqty", 13, 3};
    db::Text unit{this, "unit", 4};
    db::Number listprice{this, "listprice", 14, 4};
    db::Number cost{this, "cost", 14, 4};
    db::Text punit1{this, "punit1", 4};
    db::Text punit2{this, "punit2", 4};
    db::Number pquan1{this, "pquan1", 10, 4};
    db::Number pquan2{this, "pquan2", 10, 4};
    db::Number scost{this, "scost", 14, 4};
    db::Number saleprice2{this, "saleprice2", 14, 4}; ///< reference price: the list price
    db::Number saleprice{this, "saleprice", 14, 4};
};
extern const BulkGoods bulkGoods;

/// The row of the bulk list for an item: not ticked, no quantity, no price.
db::Row bulkRowOf(const db::Row& item);
/// The items whose codes lie within `codes`, in code order, whose name holds `name` (trimmed) unless it is blank.
db::Rows goodsForBulkAdd(db::Database& database, const db::Span& codes, const QString& name);
/// The ticked rows of the list, in their order.
db::Rows tickedGoods(const db::Rows& list);

} // namespace trading
