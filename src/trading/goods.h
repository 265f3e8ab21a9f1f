// Finding the goods item that a slip line names by what the clerk typed.
#pragma once

#include "data/st/goods.h"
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

} // namespace trading
