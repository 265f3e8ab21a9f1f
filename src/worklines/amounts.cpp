#include "worklines/amounts.h"

namespace worklines {

Decimal LineAmount::sum(const db::Rows& lines) const {
    Decimal total;
    for (const db::Row& line : lines)
        total += (*this)(line);
    return total;
}

Decimal taxOn(Decimal amount, Decimal taxOption) {
    static const Decimal rate = 0.05_d;
    return taxOption.toInt() == TaxAdded ? (amount * rate).rounded(rt::decimals().amount) : Decimal();
}

} // namespace worklines
