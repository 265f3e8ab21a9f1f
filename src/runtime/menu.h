// The main menu as a table. It also gives the main screen its tiles and the user screen its list of functions.
#pragma once

#include <QString>

#include <vector>

namespace rt {

struct MenuEntry {
    enum class Kind { Screen, SubMenu, Help, Exit };

    /// With `column`, the entry's cell in the rights matrix; 0 for the two entries that have none.
    int row = 0;
    QString caption;
    /// What it opens, and is off while that is open. An entry that leads to a sub-menu names the settings screen.
    QString screen;
    int page = 0;        ///< the page of the settings screen to show first
    bool joined = false; ///< no separator line above it
    bool needsCallerId = false;
    Kind kind = Kind::Screen;
    std::vector<MenuEntry> subMenu;
    int column = 0; ///< its pad, from 1
};

struct MenuPad {
    QString caption;
    std::vector<MenuEntry> entries;
};

const std::vector<MenuPad>& menuPads();
/// Every entry that has a rights cell, sub-menus included, by column and row.
const std::vector<const MenuEntry*>& menuEntries();
/// The first entry that opens the screen; there must be one.
const MenuEntry& menuEntryOf(const QString& screen);

} // namespace rt
