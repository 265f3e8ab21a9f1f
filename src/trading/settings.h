// The settings that purchases and sales both read.
#pragma once

#include "runtime/settings.h"

namespace trading {

/// Slips carry a currency: '1'.
inline constexpr rt::Setting currencyOn{'4', 11};
/// The home currency; "NTD" when blank.
inline constexpr rt::Setting homeCurrencySetting{'4', 18, 3};
/// '0' goods are found by code; otherwise by barcode first.
inline constexpr rt::Setting barcodeFirst{'4', 13};

inline QString homeCurrency() {
    const QString code = homeCurrencySetting.trimmed();
    return code.isEmpty() ? "NTD" : code;
}

} // namespace trading
