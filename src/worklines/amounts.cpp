#include "worklines/amounts.h"

namespace worklines {
// Over every line of a document, as when its lines are read: the two columns are found once for the lines' table, and
// each line's numbers are read where they are held. Every line's values lie apart in memory, and the arithmetic of one
// line is long enough to stall the reading of the next, so lines a little ahead are fetched while one is worked out.
template <class Take>
void LineAmount::eachOf(const db::Rows& lines, Take take) const {
    constexpr size_t ahead = 8;
    const db::Table* table = nullptr;
    int quantity = 0, price = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const db::Row& line = lines[i];
        if (i + ahead < lines.size()) {
            const std::vector<Value>& later = lines[i + ahead].values();
            for (const int column : {quantity, price})
                if (column < std::ssize(later))
                    __builtin_prefetch(&later[column]);
        }
        if (&line.table() != std::exchange(table, &line.table())) {
            quantity = table->indexOf(m_quantity);
            price = table->indexOf(m_price);
        }
        const std::vector<Value>& values = line.values();
        take((values[quantity].number() * values[price].number()).rounded(m_decimals));
    }
}

Decimal LineAmount::sum(const db::Rows& lines) const {
    Decimal total;
    eachOf(lines, [&total](Decimal amount) { total += amount; });
    return total;
}

Decimal taxOn(Decimal amount, Decimal taxOption) {
    static const Decimal rate = 0.05_d;
    return taxOption.toInt() == TaxAdded ? (amount * rate).rounded(rt::decimals().amount) : Decimal();
}

} // namespace worklines
