// The settings of bills and receipts.
#pragma once

#include "data/eg/counters.h"
#include "runtime/numbering.h"

namespace billing {

inline const rt::DocumentNumbering receiptNumbers{{'4', 2}, {'4', 3}, eg::egseqno.cashinno};
inline const rt::DocumentNumbering billNumbers{{'4', 4}, {'4', 5}, eg::egseqno.getdno};

/// '1' stores bill lines that have neither a quantity nor an amount.
inline constexpr rt::Setting keepsZeroLines{'4', 6};
inline constexpr rt::Setting overBillingSetting{'4', 7};

/// What a save does when a work line would be billed beyond its contract quantity.
enum class OverBilling { Allowed, Warned, Refused };

inline OverBilling overBilling() {
    const char digit = overBillingSetting.character();
    return digit < '1' ? OverBilling::Allowed : digit == '1' ? OverBilling::Warned : OverBilling::Refused;
}

} // namespace billing
