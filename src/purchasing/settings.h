// The settings of purchases and payments.
#pragma once

#include "data/st/counters.h"
#include "runtime/numbering.h"
#include "trading/settings.h"

namespace purchasing {

inline const rt::DocumentNumbering purchaseNumbers{{'4', 21}, {'4', 22}, st::stseqno.inpseqno, &st::iseqno.seqno};
inline const rt::DocumentNumbering paymentNumbers{{'4', 23}, {'4', 24}, st::stseqno.icashseqno};

using trading::currencyOn;
using trading::homeCurrency;
using trading::homeCurrencySetting;
/// The price that a line gets: '0' the average cost, '1' the latest price paid to the supplier, other none.
inline constexpr rt::Setting defaultPrice{'4', 12};
using trading::barcodeFirst;
/// '0' a code that is not in the goods table is refused; otherwise the item may be made on the spot.
inline constexpr rt::Setting goodsMadeOnline{'4', 14};
/// The slip's layout: '0' A4, '1' A5, other the 300 form.
inline constexpr rt::Setting slipLayout{'4', 15};
/// '1' an edit or a delete gives the average cost back and an edit works it out again.
inline constexpr rt::Setting costRestored{'4', 16};
/// '1' the tax may be typed, and prices that include it can be made net.
inline constexpr rt::Setting taxTypedSetting{'4', 17};
/// Purchases for a project beyond the contract's quantity: '0' allowed, '1' told, '2' refused.
inline constexpr rt::Setting contractCheck{'4', 40};
/// '1' goods are weighed: slips print in catties and stock is recounted from the weighed quantity.
inline constexpr rt::Setting weighing{'5', 96};

/// Whether the tax box takes input, and so a tax typed over stands.
inline bool taxTyped() {
    return taxTypedSetting.is('1');
}

} // namespace purchasing
