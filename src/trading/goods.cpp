#include "trading/goods.h"

#include "data/st/goods.h"

namespace trading {

using st::goods;

std::optional<QString> goodsNamed(db::Database& database, const QString& typed, bool byBarcode) {
    if (typed.trimmed().isEmpty())
        return std::nullopt;
    if (byBarcode) {
        if (const auto item = database.find(goods.gbarcode, typed))
            return (*item)[goods.goodno];
    }
    if (database.find(goods.goodno, typed))
        return typed;
    return std::nullopt;
}

} // namespace trading
