// The menu, kind and tab buttons, and the pagers of the menu-side grids.
//
// A press fills the first page of the grids below it and sets their page counts as far as that page shows them; the
// pagers move through the further pages with the same rows, order and looks. Each returns false when a read failed,
// after the message.
#pragma once

#include "touch/ordering/host.h"

namespace touch {

/// `mmenubtn`: the kinds of the menu and the goods of its first kind.
bool pressMenu(OrderingHost& host, const ButtonState& button);
/// `kmenubtn`: the goods of the kind.
bool pressKind(OrderingHost& host, const ButtonState& button);
/// `tmenubtn`: the goods of the menu tab.
bool pressTab(OrderingHost& host, const ButtonState& button);

enum class PageStep { Back, Next };
/// `pointbtn`: `ppmode` 1 the menus, 2 the kinds, 3 the goods.
bool pageMenus(OrderingHost& host, int ppmode, PageStep step);
/// `pointbtnt`: `ppmode` 1 the menu tabs, 2 the tab goods.
bool pageTabs(OrderingHost& host, int ppmode, PageStep step);

/// What a host does on opening: the first page of the menu grid, or of the tab grid, with its page count.
bool fillFirstMenus(OrderingHost& host);
bool fillFirstTabs(OrderingHost& host);

} // namespace touch
