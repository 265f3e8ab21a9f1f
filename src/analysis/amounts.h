// The amounts of the statistics: with or without the 5% business tax, by the setting of the statistics.
#pragma once

#include "platform/core/decimal.h"
#include "runtime/settings.h"

namespace analysis {

/// '0' counts amounts without tax; any other value with tax (系統參數設定: 統計分析報表金額採).
inline constexpr rt::Setting statisticsWithTax{'2', 187};

/// `taxmark` of quotations and contracts.
enum TaxOption : int { TaxAdded = 1, ZeroRated = 2, TaxIncluded = 3 };

/// The business tax, a fixed 5%.
inline const Decimal taxFactor = 1.05_d;

/// A document's base amount b as the statistics count it: without tax, b / 1.05 for a tax-included document; with
/// tax, `taxed` (b × 1.05 for a tax-added document, unless the caller has a stored total). Rounded to `decimals`.
Decimal statisticAmount(Decimal base, int taxOption, bool withTax, int decimals);
Decimal statisticAmount(Decimal base, Decimal taxed, int taxOption, bool withTax, int decimals);

} // namespace analysis
