/*
 * Works out a wage line's income, tax and net pay from its quantity, price and tax, rounding at
 * the end of each calculation.
 */
#include "wages/amounts.h"

#include "data/sa/wages.h"

namespace wages {
namespace {

using sa::qtitem;

constexpr int percent = 100;

int amountDecimals() {
    return rt::decimals().amount;
}

} // namespace

Decimal defaultTaxRate() {
    return withholdingRate.decimal();
}

Decimal income(const db::Row& line) {
    return (line[qtitem.tradeqty] * line[qtitem.saleprice]).rounded(amountDecimals());
}

Decimal netPay(const db::Row& line) {
    // Can differ from income less tax: without decimals, 10.6 less 0.3 gives 10, not 10.7.
    return (line[qtitem.tradeqty] * line[qtitem.saleprice] - line[qtitem.tax]).rounded(amountDecimals());
}

Decimal taxOfLine(const db::Row& line, Decimal rate) {
    return (line[qtitem.tradeqty] * line[qtitem.saleprice] * rate / percent).rounded(amountDecimals());
}

Decimal taxOfIncome(Decimal income, Decimal rate) {
    return rate.isZero() ? Decimal() : (income * rate / percent).rounded(amountDecimals());
}

Decimal rateOfLine(const db::Row& line) {
    const Decimal base = income(line);
    const Decimal tax = line[qtitem.tax];
    // A tax of 50 on 1000 gives 5. The zero test on the income also prevents a division by zero.
    return tax.isZero() || base.isZero() ? defaultTaxRate() : tax / base * percent;
}

} // namespace wages
