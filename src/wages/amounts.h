// The money of a wage line: its income (所得額), its withholding tax (稅額) and its net pay (淨額).
//
// Only quantity, unit price and tax are stored. Income and net pay are worked out here for the grid, the tax
// dialogs, the save and every print, all rounded to the amount decimals of the settings.
#pragma once

#include "platform/db/row.h"
#include "runtime/settings.h"

namespace wages {

/// The withholding rate that the tax dialogs offer, in percent: the number with which the setting begins.
inline constexpr rt::Setting withholdingRate{'5', 102, 4};
Decimal defaultTaxRate();

/// Quantity × unit price, rounded.
Decimal income(const db::Row& line);
/// Quantity × unit price less the tax, rounded once.
Decimal netPay(const db::Row& line);

/// The tax at `rate` percent that the rate for all lines gives: from the unrounded quantity × unit price.
Decimal taxOfLine(const db::Row& line, Decimal rate);
/// The tax at `rate` percent that the one-line dialog gives: from the income as it is shown, rounded first. So the
/// two can differ by one unit of the last decimal.
Decimal taxOfIncome(Decimal income, Decimal rate);
/// The rate that the one-line dialog offers: the line's own, unrounded, when it has a tax and an income; else the
/// default.
Decimal rateOfLine(const db::Row& line);

} // namespace wages
