/*
 * Builds the main screen's map of tiles, each of which opens one program screen. Two tables,
 * road() and shelves(), say which hot spots exist; workMap() turns the first into a grid of
 * stations over cards and the second into one row card per group. Both paths end in wired(), which
 * takes caption, enabled state and click action from the menu entry found by the spot's screen
 * name. A click runs through openFromHotSpot(), which tests the user's rights before it creates
 * the screen.
 */
#include "shell/screens/work_map.h"

#include "framework/form/formset.h"
#include "runtime/menu.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "runtime/workstation.h"
#include "shell/screens/tiles.h"

#include <span>

namespace shell {
namespace {

struct HotSpot {
    const char* name; ///< by which site scripts know it
    const char* screen;
    const char* picture = "document-print";
};

struct Group {
    const char* title;
    QColor colour;
    std::vector<HotSpot> spots;
};

// clang-format off
/// The first spot of each is the station itself.
std::vector<Group> road() {
    // Order matters twice: groups become columns from left to right, and the first spot of a group
    // becomes the station while the rest fill its card. No group may be empty, because
    // roadLayout() calls front() on its spots.
    return {
        {"估價", colour::blue, {{"Shape11", "quot", "document-edit"}, {"Shape12", "ctm", "resource-group"},
                                {"Shape13", "pquoti"}, {"Shape14", "pgquoti"}, {"Shape15", "pquotitot"}}},
        {"合約", colour::teal, {{"Shape20", "cont1", "view-certificate"},
                                {"Shape19", "pcont1i"}, {"Shape18", "pgcont1i"}, {"Shape33", "ptcont1"}}},
        {"請款", colour::amber, {{"Shape32", "debt", "view-financial-list"},
                                 {"Shape16", "pdebta"}, {"Shape34", "pcont1ip"}, {"Shape35", "pdaydeb"}}},
        {"收款", colour::green, {{"Shape17", "cashin", "view-bank"}, {"Shape36", "pdayci"}, {"Shape37", "pdayckin"}}},
    };
}

std::vector<Group> shelves() {
    return {
        {"基本資料", colour::slate, {{"Shape1", "kind", "view-list-tree"}, {"Shape2", "goods", "package"},
                                     {"Shape3", "ctmkind", "user-group-properties"},
                                     {"Shape4", "egdept", "go-home"}, {"Shape5", "tkind", "tag"}}},
        {"工程資料", colour::slate, {{"Shape10", "engtype", "view-list-icons"}, {"Shape9", "engdeti", "view-list-details"},
                                     {"Shape8", "engkind", "format-list-ordered"}, {"Shape7", "engunit", "measure"},
                                     {"Shape6", "egsales", "im-user"}}},
        {"統計分析", colour::slate, {{"Shape21", "pqtot", "office-chart-pie"}, {"Shape22", "pconttot", "office-chart-pie"},
                                     {"Shape23", "pctmtotc", "office-chart-bar"},
                                     {"Shape30", "psalestot", "office-chart-bar"},
                                     {"Shape31", "ptcitemi", "office-chart-bar"}}},
    };
}
// clang-format on

/// Unlike the menu, a hot spot opens its screen once more when it is open already.
void openFromHotSpot(const rt::MenuEntry& entry) {
    ui::Opening opening{.name = entry.screen};
    if (!rt::setting::rightsControl.is('0')) {
        // A cell for which no right is found counts as granted, since value_or supplies "1";
        // otherwise the right must begin with '1'.
        if (!rt::rights(entry.column, entry.row).value_or("1").startsWith('1'))
            return rt::inform("使用權限不足,不可使用此功能");
        opening.cell = ui::RightsCell{entry.column, entry.row};
    }
    auto screen = ui::create(opening);
    // A modal screen stays owned here until exec() returns; any other has to outlive this
    // function, so it is moved to the form set.
    if (screen->isModalScreen())
        screen->exec();
    else
        ui::FormSet::launch(std::move(screen));
}

Tile* wired(Tile* tile, const HotSpot& spot) {
    const rt::MenuEntry& entry = rt::menuEntryOf(spot.screen);
    tile->setObjectName(spot.name);
    tile->setText(entry.caption);
    tile->setEnabled(ui::isRegistered(entry.screen));
    // The handler holds a reference to the menu entry, not a copy, so the entry must outlive the
    // tile. The spot is not captured, because the tables it comes from are gone once the layout is
    // built.
    QObject::connect(tile, &Tile::clicked, [&entry] { ui::guarded([&] { openFromHotSpot(entry); }); });
    return tile;
}

Tile* tileOf(const HotSpot& spot, const Group& group) {
    return wired(new Tile(spot.picture, group.colour), spot);
}

/// Each station stands above a card of what belongs to it.
QLayout* roadLayout() {
    constexpr int tilesPerCard = 4;
    const std::vector<Group> groups = road();
    auto* layout = new QGridLayout;
    layout->setSpacing(12);
    layout->setRowStretch(0, 1);
    layout->setRowStretch(1, 2);
    int column = 0;
    for (const Group& group : groups) {
        const HotSpot& head = group.spots.front();
        const Station::Ends ends{.isFirst = &group == &groups.front(), .isLast = &group == &groups.back()};
        layout->addWidget(wired(new Station(ends, group.title, head.picture, group.colour), head), 0, column);

        auto* card = new Card;
        auto* tiles = new QVBoxLayout(card);
        tiles->setContentsMargins(10, 10, 10, 10);
        tiles->setSpacing(0);
        for (const HotSpot& spot : std::span(group.spots).subspan(1))
            tiles->addWidget(tileOf(spot, group), 1);
        // Keeps the tiles equally tall in all cards: count() is read before the stretch is added,
        // so 收款 with two tiles gets a stretch of 4 - 2 = 2 and 估價 with four gets none.
        if (const int vacant = tilesPerCard - tiles->count(); vacant > 0)
            tiles->addStretch(vacant);
        layout->addWidget(card, 1, column);
        layout->setColumnStretch(column++, 1);
    }
    return layout;
}

QWidget* shelf(const Group& group) {
    auto* card = new Card;
    auto* title = new QLabel(group.title);
    QFont bold;
    bold.setBold(true);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);
    setTextColour(*title, colour::navy);

    auto* layout = new QHBoxLayout(card);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->setSpacing(4);
    layout->addWidget(title, 1);
    for (const HotSpot& spot : group.spots)
        layout->addWidget(tileOf(spot, group), 2);
    return card;
}

} // namespace

QLayout* workMap() {
    // Against three shelves of 2 each, the road gets 11 of 17 parts of the height left after
    // spacing.
    constexpr int roadShare = 11;
    constexpr int shelfShare = 2;
    auto* layout = new QVBoxLayout;
    layout->setSpacing(10);
    layout->addLayout(roadLayout(), roadShare);
    layout->addSpacing(6);
    for (const Group& group : shelves())
        layout->addWidget(shelf(group), shelfShare);
    return layout;
}

} // namespace shell
