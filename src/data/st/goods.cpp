/*
 * Defines goods and warehouses with their views, then two tables without any.
 */
#include "data/st/goods.h"

#include "data/early.h"

namespace st {

MADE_EARLY const Goods goods;
MADE_EARLY const db::View goods_sv{
    .name = "goods_sv",
    .table = goods,
    .filter = db::startingAt(goods.goodno),
    .order = {goods.goodno},
};
// Unlike goods_sv, this has a key and no filter: it is not narrowed to a starting code, and its
// rows are identified by goodno.
MADE_EARLY const db::View goods_uv{
    .name = "goods_uv",
    .table = goods,
    .order = {goods.goodno},
    .keys = {goods.goodno},
};

MADE_EARLY const Stock stock;
MADE_EARLY const db::View stock_v{
    .name = "stock_v",
    .table = stock,
    .order = {stock.stno},
    .keys = {stock.stno},
};
// The same columns as stock_v, but starting at a given code and without keys.
MADE_EARLY const db::View stock_sv{
    .name = "stock_sv",
    .table = stock,
    .filter = db::startingAt(stock.stno),
    .order = {stock.stno},
};

MADE_EARLY const Dgoods dgoods;

MADE_EARLY const Kind kind;

} // namespace st
