// The money of a quotation or a contract. Screens, saves and prints all work it out here.
#pragma once

#include "platform/db/row.h"
#include "runtime/settings.h"

namespace worklines {

/// The values of `taxmark`.
enum TaxOption {
    TaxAdded = 1, ///< 外加
    NoTax,        ///< 零稅
    TaxIncluded,  ///< 內含: the amount holds the tax, and none is added
};

/// Quantity × price, rounded line by line so that a total is the sum of what is shown.
class LineAmount {
public:
    LineAmount(const db::Number& quantity, const db::Number& price) : m_quantity(quantity), m_price(price) {}

    Decimal operator()(const db::Row& line) const { return (line[m_quantity] * line[m_price]).rounded(m_decimals); }
    Decimal sum(const db::Rows& lines) const;
    int decimals() const { return m_decimals; }

private:
    template <class Take>
    void eachOf(const db::Rows& lines, Take take) const;

    const db::Number& m_quantity;
    const db::Number& m_price;
    int m_decimals = rt::decimals().amount;
};

/// The tax that is added to an amount under that option.
Decimal taxOn(Decimal amount, Decimal taxOption);

} // namespace worklines
