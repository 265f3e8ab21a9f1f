// The choice buttons of the size-and-seasoning, set-meal and flavour windows, the taste grid, and their pagers.
//
// The choices live only in the memos (`ChoiceMemos` of the goods touch, the flavour window's `pmemo`, the current
// line's taste memo); every pick, group fill and page change marks the buttons again from them, so a choice made
// on another page or in another group stays chosen.
#pragma once

#include "touch/ordering/navigation.h"

namespace touch {

/// What the windows do on opening: the sizes and the first page of seasoning groups, or of set-meal groups.
bool openSizeAndSeasoning(ChoiceHost& host);
bool openSetMeal(ChoiceHost& host);

/// `gmenubtno` and `gmenubtnp`: the first page of the group's items.
bool pressSeasoningGroup(ChoiceHost& host, ButtonState button);
bool pressSetMealGroup(ChoiceHost& host, ButtonState button);

/// `gmenubtns` by mode: button `n` of the size grid, the seasoning-item grid or the set-meal-part grid.
bool pickSize(ChoiceHost& host, int n);
bool pickSeasoning(ChoiceHost& host, int n);
bool pickPart(ChoiceHost& host, int n);

/// `pointbtns` (ppmode 2 groups, 3 items) and `pointbtnp` (the same for the set meal).
bool pageSeasonings(ChoiceHost& host, int ppmode, PageStep step);
bool pageSetMeal(ChoiceHost& host, int ppmode, PageStep step);

/// `gflavbtn`: button `n` of the flavour window.
bool pickFlavour(FlavourHost& host, int n);
/// The flavour window's first fill: the tastes of the goods line's first flavour set.
bool openFlavours(FlavourHost& host, const QString& menuKey, int goodsKey);

/// The taste grid's first page, and `tapointbtn`.
bool fillFirstTastes(OrderingHost& host);
bool pageTastes(OrderingHost& host, PageStep step);

/// The names, added price and set memo texts; exposed for the goods button, which reads the same formats.
Decimal memoQuantity(const QString& memo, const QString& choice);

} // namespace touch
