/*
 * Fills the grids of menus, kinds, tabs and goods from the menu tables and pages through them. A
 * press stores the chosen keys in the host, clears the grids below it and fills their first page;
 * the pagers later build their queries from those stored keys. First and later pages share the
 * same query and fill routines, so rows, order and looks stay the same across pages. Grids are
 * cleared before reading, and the reads run inside `guarded`, which turns a database failure into
 * a message and a false result.
 */
#include "touch/ordering/navigation.h"

#include "touch/ordering/common.h"

namespace touch {

namespace {

/// The goods master's list price, else the menu row's own.
Decimal goodsPrice(OrderingHost& host, const QString& goodno, Decimal own) {
    const GoodsMaster& goods = menu::goods(host.psqlquery);
    const auto found = host.data.first(db::from(goods).where(goods.goodno == key(goodno, 20)));
    // A missing master row and a master price of 0 are treated alike: with master 0 and a row
    // price of 45 the button gets 45. This costs one read per goods button.
    const Decimal master = found ? (*found)[goods.listprice] : Decimal();
    return master.isZero() ? own : master;
}

// Gives only the kind's fore colour and font. The back colour is left at 0 because goods buttons
// do not inherit it, and a missing kind yields an empty look, so the goods row and the defaults
// decide.
RowLook kindLookBehind(OrderingHost& host, const QString& menuKey, int kind) {
    const Tsmmk& kinds = menu::tsmmk(host.psqlquery);
    const auto row = host.data.first(db::from(kinds).where(kinds.tsmno == menuKey && kinds.pkno == kind));
    return row ? RowLook{(*row)[kinds.tskcolor], (*row)[kinds.tskfont], 0} : RowLook{};
}

void fillMenuButton(OrderingHost& host, ButtonState& button, const db::Row& row) {
    const TsmenuLook& t = menu::tsmenu(host.psqlquery);
    rowMarkLook(button, host.defaults, {row[t.tsmcolor], row[t.tsmfont], row[t.tsmbcolor]},
                host.defaults.lnTmbtn_default_color, false);
    button.visible = true;
    button.caption = row[t.tsmname];
    button.ptsmenuno = row[t.tsmno];
}

void fillKindButton(OrderingHost& host, ButtonState& button, const db::Row& row) {
    const Tsmmk& t = menu::tsmmk(host.psqlquery);
    rowMarkLook(button, host.defaults, {row[t.tskcolor], row[t.tskfont], row[t.tskbcolor]},
                host.defaults.lnTkbtn_default_color, false);
    button.visible = true;
    button.caption = row[t.mkdname];
    button.ptsmenuno = row[t.tsmno];
    button.ptskno = row[t.pkno];
}

// `kind` is the look read once for the page by `kindLookBehind`; the goods row's own look takes
// precedence over it.
void fillGoodsButton(OrderingHost& host, ButtonState& button, const db::Row& row, const RowLook& kind, int kindKey) {
    const Tsmmg& t = menu::tsmmg(host.psqlquery);
    button.visible = true;
    button.caption = row[t.goodname2];
    button.ptsmenuno = row[t.tsmno];
    button.ptskno = kindKey;
    button.ptsgno = row[t.pkno];
    button.pgoodname = row[t.goodname2];
    button.pgoodno = row[t.goodno];
    if (host.defaults.lcFont_Default_mark == "1") {
        // The last non-zero colour wins, so the goods row overrides its kind: kind 255 with goods
        // 0 gives 255, with goods 128 gives 128. If both are 0 the button keeps the colour it had.
        for (const int colour : {kind.color, row[t.tsgcolor]})
            if (colour != 0)
                button.foreColor = button.noteColor = colour;
        // Font order: the goods row, then its kind, then the host's default string. A font of
        // blanks counts as none.
        QString font = row[t.tsgfont];
        if (font.trimmed().isEmpty())
            font = kind.font.trimmed().isEmpty() ? host.defaults.lcFont_Default_String : kind.font;
        applyFontString(button, font);
        const int back = row[t.tsgbcolor];
        button.backColor = back != 0 ? back : host.defaults.lnTgbtn_default_color;
    } else {
        defaultFont(button, host.defaults);
    }
    button.pprice = goodsPrice(host, row[t.goodno], row[t.listprice]);
}

// `tabRows` may read the table in either of two shapes, so the columns have to come from the
// declaration that belongs to this row. `fillTabGoodsButton` does the same for the goods.
void fillTabButton(OrderingHost& host, ButtonState& button, const db::Row& row) {
    const TsmenuLook& look = menu::tsmenu(host.psqlquery);
    const Tsmenu& t = declarationOf<Tsmenu>(row, look, menu::plainTsmenu(host.psqlquery));
    settingsLookOf(button, host.defaults, row, {look.tsmcolor, look.tsmfont, look.tsmbcolor},
                   host.defaults.lnTkbtn_default_color, false);
    button.visible = true;
    button.caption = row[t.tsmname];
    button.ptsmenuno = row[t.tsmno];
}

void fillTabGoodsButton(OrderingHost& host, ButtonState& button, const db::Row& row) {
    const TsmenuiLook& look = menu::tsmenuiLook(host.psqlquery);
    const Tsmenui& t = declarationOf<Tsmenui>(row, look, menu::plainTsmenui(host.psqlquery));
    settingsLookOf(button, host.defaults, row, {look.tsgcolor, look.tsgfont, look.tsgbcolor},
                   host.defaults.lnTgbtn_default_color, true);
    button.visible = true;
    button.caption = row[t.goodname];
    button.pgoodname = row[t.goodname];
    button.ptsmenuno = row[t.tsmno];
    button.ptsgno = row[t.pkno];
    button.pprice = row[t.saleprice];
}

// The query is used both for the first page and for later ones; a change of filter or order here
// moves rows between pages in both.
db::Query kindRows(OrderingHost& host, const QString& menuKey) {
    const Tsmmk& t = menu::tsmmk(host.psqlquery);
    return db::from(t).where(t.tsmno == menuKey).orderBy({t.line_no});
}
// Takes the menu key together with the kind key; a kind is looked up by the same pair in
// `kindLookBehind`.
db::Query goodsRows(OrderingHost& host, const QString& menuKey, int kind) {
    const Tsmmg& t = menu::tsmmg(host.psqlquery);
    return db::from(t).where(t.tsmno == menuKey && t.kpkno == kind).orderBy({t.line_no});
}
db::Query tabGoodsRows(OrderingHost& host, const QString& menuKey) {
    const Tsmenui& t = tsmenuiShape(host.data, host.psqlquery);
    return db::from(t).where(t.tsmno == menuKey).orderBy({t.tiindex, t.goodname});
}
db::Query menuRows(OrderingHost& host) {
    const Tsmenu& t = menu::tsmenu(host.psqlquery);
    return db::from(t).orderBy({t.tsmno});
}
// Only tabs with `showmk` 1 appear, in the order of `tindex`, with the menu number deciding
// between equal indexes.
db::Query tabRows(OrderingHost& host) {
    const Tsmenu& t = tsmenuShape(host.data, host.psqlquery);
    return db::from(t).where(t.showmk == 1).orderBy({t.tindex, t.tsmno});
}

/// The first page of a grid: page 1, the rows on buttons 1 to N-1 (or N on a single page).
template <class FillOne>
void firstPage(OrderingHost& host, Grid& grid, const db::Query& query, int ppmode, FillOne fillOne) {
    const db::Rows rows = fetchFirstPage(host.data, grid, query);
    for (int i = 0; i < int(rows.size()); ++i)
        fillOne(grid[i + 1], rows[size_t(i)]);
    // The pager takes the last slot, so it is shown only when there is more than one page.
    // `ppmode` tells `pageMenus` or `pageTabs` which grid to turn.
    if (grid.pages > 1) {
        grid.point1.visible = true;
        grid.point1.ppmode = ppmode;
    }
}

/// The goods grid of the menu layout for the current kind.
void firstGoods(OrderingHost& host, const QString& menuKey) {
    // Reads the kind from `host.ptskno`, so callers set that before calling.
    const db::Rows rows = fetchFirstPage(host.data, host.goodctn, goodsRows(host, menuKey, host.ptskno));
    const RowLook kind = kindLookBehind(host, menuKey, host.ptskno);
    // The first goods row of the page becomes the current goods; with no rows `ptsgno` keeps its
    // value.
    if (!rows.empty())
        host.ptsgno = rows.front()[menu::tsmmg(host.psqlquery).pkno];
    for (int i = 0; i < int(rows.size()); ++i) {
        if (host.goodctn.pages > 1) {
            host.goodctn.point1.visible = true;
            host.goodctn.point1.ppmode = 3;
        }
        fillGoodsButton(host, host.goodctn[i + 1], rows[size_t(i)], kind, host.ptskno);
    }
}

template <class Press>
bool guarded(Press press) {
    // Catches only `db::Failure`; other exceptions pass through. Nothing is rolled back: host keys
    // and grid contents changed before the failure stay changed. The presses call the refresh as
    // their last step inside the guard, so a failed read skips it.
    try {
        press();
        return true;
    } catch (const db::Failure&) {
        channelFailed();
        return false;
    }
}

/// A later page by the paging rule: clear, move, fetch, fill.
template <class FillOne>
bool turnPage(OrderingHost& host, Grid& grid, int back, PageStep step, const std::function<db::Query()>& query,
              FillOne fillOne, const std::function<void()>& beforeMove = {}) {
    // Runs ahead of the guarded part, so after a failed read the grid is left cleared and not
    // showing the previous page's rows.
    clearGrid(grid, host.defaults, back);
    return guarded([&] {
        // `beforeMove` runs before the page changes on Back but after it on Next. If its read
        // fails, Back leaves the page number as it was, while Next has already advanced it.
        if (step == PageStep::Back && beforeMove)
            beforeMove();
        // The page stays between 1 and the pages known so far: Back on page 1 reads page 1 again,
        // and Next on page 3 of 3 reads page 3 again.
        if (step == PageStep::Back)
            grid.page = std::max(1, grid.page - 1);
        else if (grid.page < grid.pages)
            ++grid.page;
        if (step == PageStep::Next && beforeMove)
            beforeMove();
        const db::Rows rows = fetchPage(host.data, grid, query());
        // The last slot is kept for the pager, so a grid of 20 buttons takes at most 19 rows. The
        // pager is shown as soon as there is a row; its `ppmode` is not set here but by the
        // routines that fill the first page.
        for (int i = 0; i < int(rows.size()) && i < grid.count() - 1; ++i) {
            grid.point1.visible = true;
            fillOne(grid[i + 1], rows[size_t(i)]);
        }
        host.refresh();
    });
}

} // namespace

bool pressMenu(OrderingHost& host, const ButtonState& button) {
    const QString menuKey = key(button.ptsmenuno, 10);
    host.ptsmenuno = button.ptsmenuno;
    // Both lower grids are cleared, since the goods shown belong to a kind of the menu being left.
    clearGrid(host.kindctn, host.defaults, host.defaults.lnTkbtn_default_color);
    clearGrid(host.goodctn, host.defaults, host.defaults.lnTgbtn_default_color);
    return guarded([&] {
        const db::Rows rows = fetchFirstPage(host.data, host.kindctn, kindRows(host, menuKey));
        // Has to come before `firstGoods`, which reads the goods of `host.ptskno`: pressing a menu
        // also opens its first kind.
        if (!rows.empty())
            host.ptskno = rows.front()[menu::tsmmk(host.psqlquery).pkno];
        for (int i = 0; i < int(rows.size()); ++i) {
            if (host.kindctn.pages > 1) {
                host.kindctn.point1.visible = true;
                host.kindctn.point1.ppmode = 2;
            }
            fillKindButton(host, host.kindctn[i + 1], rows[size_t(i)]);
        }
        // Runs in the same guard as the kinds, so one failure gives one message, and one refresh
        // redraws both grids.
        firstGoods(host, menuKey);
        host.refresh();
    });
}

bool pressKind(OrderingHost& host, const ButtonState& button) {
    host.ptsmenuno = button.ptsmenuno;
    // Set before `firstGoods`, which takes the kind from the host and not from the button. The
    // kind grid itself is left untouched.
    host.ptskno = button.ptskno;
    clearGrid(host.goodctn, host.defaults, host.defaults.lnTgbtn_default_color);
    return guarded([&] {
        firstGoods(host, key(button.ptsmenuno, 10));
        host.refresh();
    });
}

bool pressTab(OrderingHost& host, const ButtonState& button) {
    host.ptsmenuno = button.ptsmenuno;
    clearGrid(host.goodctn, host.defaults, host.defaults.lnTgbtn_default_color);
    return guarded([&] {
        const db::Rows rows = fetchFirstPage(host.data, host.goodctn, tabGoodsRows(host, key(button.ptsmenuno, 10)));
        // The column is found by name because the row may come in either shape of the goods table;
        // this relies on both having a `pkno`.
        if (!rows.empty())
            host.ptsgno = rows.front().value(*rows.front().table().findColumn(u"pkno")).number().toInt();
        for (int i = 0; i < int(rows.size()); ++i) {
            if (host.goodctn.pages > 1) {
                host.goodctn.point1.visible = true;
                // In the tab layout 2 stands for the goods grid, as `pageTabs` expects; in the
                // menu layout the goods use 3.
                host.goodctn.point1.ppmode = 2;
            }
            fillTabGoodsButton(host, host.goodctn[i + 1], rows[size_t(i)]);
        }
        // The tabs, then the goods; the taste grid of the tab layout is left as it stands.
        if (host.refreshGrid) {
            host.refreshGrid(host.kindctn);
            host.refreshGrid(host.goodctn);
        } else {
            host.refresh();
        }
    });
}

bool pageMenus(OrderingHost& host, int ppmode, PageStep step) {
    const QString menuKey = key(host.ptsmenuno, 10);
    switch (ppmode) {
    case 1:
        return turnPage(
            host, host.menuctn, host.defaults.lnTmbtn_default_color, step, [&] { return menuRows(host); },
            [&](ButtonState& b, const db::Row& row) { fillMenuButton(host, b, row); });
    case 2:
        return turnPage(
            host, host.kindctn, host.defaults.lnTkbtn_default_color, step, [&] { return kindRows(host, menuKey); },
            [&](ButtonState& b, const db::Row& row) { fillKindButton(host, b, row); });
    case 3: {
        // Shared by reference between the last two lambdas: the hook fills it inside the guard
        // before the first button is drawn. `turnPage` calls them before it returns, so the local
        // outlives their use.
        RowLook kind;
        return turnPage(
            host, host.goodctn, host.defaults.lnTgbtn_default_color, step,
            [&] { return goodsRows(host, menuKey, host.ptskno); },
            [&](ButtonState& b, const db::Row& row) { fillGoodsButton(host, b, row, kind, host.ptskno); },
            [&] { kind = kindLookBehind(host, menuKey, host.ptskno); });
    }
    // An unknown `ppmode` turns no page; it just redraws and counts as success.
    default:
        host.refresh();
        return true;
    }
}

bool pageTabs(OrderingHost& host, int ppmode, PageStep step) {
    bool done = true;
    if (ppmode == 1)
        done = turnPage(
            host, host.kindctn, host.defaults.lnTkbtn_default_color, step, [&] { return tabRows(host); },
            [&](ButtonState& b, const db::Row& row) { fillTabButton(host, b, row); });
    else if (ppmode == 2)
        done = turnPage(
            host, host.goodctn, host.defaults.lnTgbtn_default_color, step,
            [&] { return tabGoodsRows(host, key(host.ptsmenuno, 10)); },
            [&](ButtonState& b, const db::Row& row) { fillTabGoodsButton(host, b, row); });
    else
        host.refresh();
    // After a successful turn, or a plain redraw, the order grid takes the focus in column 1 and
    // then 2 and its active row number rises by one, as at the end of `touchTabGoods`. A failed
    // read leaves the order grid alone.
    if (done) {
        host.xbrowse1.refresh();
        host.xbrowse1.focus(1);
        host.xbrowse1.focus(2);
        ++host.xbrowse1.pactiverow;
    }
    return done;
}

bool fillFirstMenus(OrderingHost& host) {
    clearGrid(host.menuctn, host.defaults, host.defaults.lnTmbtn_default_color);
    return guarded([&] {
        firstPage(host, host.menuctn, menuRows(host), 1,
                  [&](ButtonState& b, const db::Row& row) { fillMenuButton(host, b, row); });
        host.refresh();
    });
}

// The tabs live in `kindctn` and page under `ppmode` 1, which has to agree with `pageTabs`.
bool fillFirstTabs(OrderingHost& host) {
    clearGrid(host.kindctn, host.defaults, host.defaults.lnTkbtn_default_color);
    return guarded([&] {
        firstPage(host, host.kindctn, tabRows(host), 1,
                  [&](ButtonState& b, const db::Row& row) { fillTabButton(host, b, row); });
        host.refresh();
    });
}

} // namespace touch
