// The settings of sales and receipts.
#pragma once

#include "data/st/counters.h"
#include "runtime/numbering.h"
#include "trading/settings.h"

namespace sales {

inline const rt::DocumentNumbering saleNumbers{{'4', 36}, {'4', 37}, st::stseqno.outseqno, &st::oseqno.seqno, true};
/// Receipts typed on their screen and cash taken at the counter share these numbers.
inline const rt::DocumentNumbering receiptNumbers{{'4', 38}, {'4', 39}, st::stseqno.ocashseqno};

/// '0' a code that is not in the goods table is refused; '1' the item may be made on the spot.
inline constexpr rt::Setting goodsMadeOnline{'4', 27};
/// The price that a new line gets: '0' the list price, '1' the customer's last price, '2' the dealer price.
inline constexpr rt::Setting priceRule{'4', 28};
/// The unit cost of a line: '0' the standard cost, '1' the moving average.
inline constexpr rt::Setting costRule{'4', 30};
/// The slip's layout: '0' standard, '1' A5, '2' the 300 form, '3' A4.
inline constexpr rt::Setting slipLayout{'4', 31};
/// '1' no note when a sale takes an item below its safety stock.
inline constexpr rt::Setting noSafetyNote{'4', 32};
/// '1' no note when a price is below the line's cost.
inline constexpr rt::Setting noBelowCostNote{'4', 33};
/// '1' a sale beyond the warehouse's stock is refused.
inline constexpr rt::Setting stockChecked{'4', 34};
/// '0' the tax is worked out; '1' it may be typed; '!' as '1', with the tax box closed and the rate button shown.
inline constexpr rt::Setting taxEntry{'4', 35};
/// '0' the reference price of a line is the list price; otherwise the customer's dealer price.
inline constexpr rt::Setting dealerReference{'2', 176};
/// '1' the line remark dialog shows the two commission rates.
inline constexpr rt::Setting commissionShown{'5', 383};
/// '4' shows the ％ after the discount rate box.
inline constexpr rt::Setting rateSign{'1', 271};
/// '1' Enter leaves a line from its cost cell; anything else from its amount.
inline constexpr rt::Setting enterFromCost{'1', 272};

/// Whether the tax box takes input, and so a tax typed over stands.
inline bool taxTyped() {
    return taxEntry.is('1');
}

} // namespace sales
