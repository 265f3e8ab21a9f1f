/*
 * The shorter overload works out the taxed total and leaves choice and rounding to the longer one.
 */
#include "analysis/amounts.h"

namespace analysis {

Decimal statisticAmount(Decimal base, int taxOption, bool withTax, int decimals) {
    return statisticAmount(base, taxOption == TaxAdded ? base * taxFactor : base, taxOption, withTax, decimals);
}

Decimal statisticAmount(Decimal base, Decimal taxed, int taxOption, bool withTax, int decimals) {
    if (withTax)
        return taxed.rounded(decimals);
    // A tax-included 105 counts as 100.
    return (taxOption == TaxIncluded ? base / taxFactor : base).rounded(decimals);
}

} // namespace analysis
