// `mmenu`: the menu's table as the main window's menu bar.
#pragma once

class QMenuBar;

namespace shell {

/// Alt and a pad's number open it. Which entries are off is decided each time a pad or sub-menu shows.
void installMenu(QMenuBar& bar);

} // namespace shell
