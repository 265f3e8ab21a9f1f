// The sales tiles' rules without a widget or a table: prices, weights and the scale's answers.
#pragma once

#include "platform/core/value.h"

#include <QString>

#include <algorithm>
#include <array>

namespace touch::tiles {

/// What the price rule works from: the list price, the dealer prices of levels 1 to 9 (0 where a goods has none),
/// the goods' and the customer's discounts in percent (0 = none).
struct PriceTerms {
    Decimal listprice;
    std::array<Decimal, 9> dealer{};
    int levels = 5; ///< levels above this have no dealer price
    Decimal goodsDiscount;
    Decimal customerDiscount;
    int level = 0;
    bool noDiscount = false; ///< `nodismk` 1: the discount rules take the list price itself
};

/// `listprice<level>`, the list price at level 0; a level outside 1 to `levels` takes the list price.
Decimal dealerPrice(const PriceTerms& terms);
/// Rule "0" list price, "1" dealer price, "2" times the goods' discount, "3" times the customer's, rounded to the
/// price decimals; any other rule the list price. A price of 0 falls back to the list price.
Decimal ruledPrice(const PriceTerms& terms, QChar rule, int priceDecimals);

/// A scale's answer read as a number; malformed text reads as 0.
Decimal numberAnswer(const QString& answer);
/// The catty-and-tael answer "<weight>,<catty>.<tael>.<rest>": its weight and the remark 2斤5兩3 (or 5兩3 without
/// catties). Malformed text reads as a weight of 0.
struct CattyTaelAnswer {
    Decimal weight;
    QString remark;
};
CattyTaelAnswer cattyTaelAnswer(const QString& answer);

/// A reading in grams, less a tare in catties, as catties and the remark 2斤5兩5: 37.5 grams a tael, 16 taels a
/// catty. The quantity keeps three decimals.
struct CattyTaelWeight {
    Decimal catties;
    Decimal netTaels;
    QString remark;
};
CattyTaelWeight gramsToCatties(Decimal grams, Decimal tareCatties);

/// Weights keep three decimals before they are priced.
inline Decimal weightQuantity(Decimal weight) {
    return weight.rounded(3);
}

/// The quantity that a scale's reading gives less the tray it lies on: 0, as for no reading at all, when the load
/// is no heavier than the tray.
inline Decimal netWeight(Decimal reading, Decimal tare) {
    return reading.isZero() ? Decimal() : std::max(weightQuantity(reading - tare), Decimal());
}

} // namespace touch::tiles
