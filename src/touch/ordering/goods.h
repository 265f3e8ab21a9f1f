// The goods buttons: a touch adds a goods line to the open order with its choices, promotions and totals, and
// shows it to the guest. The taste button changes the current line's tastes.
#pragma once

#include "touch/ordering/host.h"

namespace touch {

/// `gmenubtn` of the menu layout. False when the goods are stopped, the touch was abandoned or a read failed.
bool touchGoods(OrderingHost& host, const ButtonState& button);
/// `tgmenubtn` of the tab layout.
bool touchTabGoods(OrderingHost& host, const ButtonState& button);
/// `tamenubtn`: button `n` of the taste grid on the current line.
bool touchTaste(OrderingHost& host, int n);

/// What the promotion step works on: the touch's main line, keys and add-ons.
struct PromotionTouch {
    QString menuKey;
    int goodsKey = 0;
    int group = 0;
    int mainKey = 0;
    Decimal seasoningAddOn;
    Decimal setMealAddOn;
    QString sizeName;
    Decimal running; ///< the running line number
    int addOns = 0;
};
enum class PromotionRefusal { None, TimedSale, TimedPromotion };
/// The five promotion kinds of the goods button, in their order. Throws db::Failure when a read fails.
PromotionRefusal runPromotions(OrderingHost& host, PromotionTouch& touch);

} // namespace touch
