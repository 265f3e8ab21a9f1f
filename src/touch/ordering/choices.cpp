/*
 * Fills the button grids on which a dish's size, seasonings, set-meal parts and flavours are
 * chosen, and records the picks. The record is a memo string of fixed-width keys in the host: a
 * press changes the memo, and the button marks, the joined names and the added price are then
 * worked out from it again. Opening a dish fills the groups; pressing a group stores its code in
 * ptsgsno and fills its items; later picks and item pages read that code, so this order must hold.
 * Database work runs inside guarded(), which turns a db::Failure into a message and false.
 */
#include "touch/ordering/choices.h"

#include "touch/ordering/common.h"

#include "runtime/messages.h"

namespace touch {

namespace {

// Catches db::Failure only; other exceptions pass through. Nothing is rolled back, so whatever
// `press` wrote to the host before the failure stays written.
template <class Press>
bool guarded(Press press, const QString& failure = "S 無法建立通道,請重新進入系統") {
    try {
        return press();
    } catch (const db::Failure&) {
        channelFailed(failure);
        return false;
    }
}

void clearItems(Grid& grid, const DisplayDefaults& defaults) {
    clearGrid(grid, defaults, defaults.lnTsmbtn_default_color);
    for (ButtonState& button : grid.buttons)
        button.foreColor = 0;
}

/// Removes every entry of `choice` from a memo: the comma, the key and `tail` characters after it.
QString withoutEntry(QString memo, const QString& choice, int tail) {
    // The search starts from the front after each removal, so repeated entries go too. For a
    // set-meal part 1 + 30 + 5 = 36 characters leave the memo, for a seasoning 31. A wrong `tail`
    // would leave quantity digits behind or eat into the next entry.
    for (qsizetype at = memo.indexOf("," + choice); at >= 0; at = memo.indexOf("," + choice))
        memo.remove(at, 1 + choice.size() + tail);
    return memo;
}

/// The choice keys of a group's entries in a memo whose entries are `width` wide after their comma.
QStringList groupEntries(const QString& memo, const QString& group, int width) {
    QStringList keys;
    for (qsizetype at = memo.indexOf(u','); at >= 0; at = memo.indexOf(u',', at + 1)) {
        // Only the 30 characters of the choice key are taken, so the five quantity digits of a
        // set-meal entry are left out and the result can be compared with choiceKey(). The size
        // test drops a cut-off entry at the end of the memo.
        const QString entry = memo.mid(at + 1, 30);
        if (entry.startsWith(key(group, 20)) && entry.size() == 30)
            keys << entry;
        Q_UNUSED(width);
    }
    return keys;
}

void fillItemButton(ChoiceHost& host, ButtonState& button, const ChoiceItems& t, const db::Row& row, int mode) {
    button.pselect = false;
    button.ppkno = row[t.pkno];
    choiceLook(button, host.defaults, {row[t.gfontcolor], row[t.gfontname], row[t.bbackcolor]});
    button.visible = true;
    button.caption = row[t.name];
    button.pprice = row[t.addprice];
    button.pmode = mode;
    const QString choice = choiceKey(row[t.gtstno], button.ppkno);
    // Mode 1 is a seasoning, whose entry is the bare key; mode 2 is a set-meal part, whose entry
    // also carries a quantity. The mode must match the table `t`, or the mark is looked up in the
    // wrong memo.
    const QString& memo = mode == 1 ? host.memos.lcOmemo : host.memos.lcPmemo;
    if (!memo.trimmed().isEmpty() && memo.contains(choice)) {
        button.pselect = true;
        if (mode == 2)
            button.pqty = memoQuantity(memo, choice);
    }
}

db::Query seasoningGroups(ChoiceHost& host) {
    // With podatatype "0" the groups depend on menu, dish and ptsgno; otherwise they come from
    // another table and ptsgno plays no part. Rows of either table reach
    // fillSeasoningGroupButton().
    if (host.podatatype == "0") {
        const SeasoningGroups& t = menu::tsmmgt(host.psqlquery);
        return db::from(t)
            .where(t.tsmno == key(host.ptsmenuno, 10) && t.kpkno == host.ptskno && t.gpkno == host.ptsgno)
            .orderBy({t.line_no});
    }
    const SeasoningGroups& t = menu::tsmmkt(host.psqlquery);
    return db::from(t).where(t.tsmno == key(host.ptsmenuno, 10) && t.kpkno == host.ptskno).orderBy({t.line_no});
}

db::Query setMealGroups(ChoiceHost& host) {
    const Tsmmgp& t = menu::tsmmgp(host.psqlquery);
    return db::from(t)
        .where(t.tsmno == key(host.ptsmenuno, 10) && t.kpkno == host.ptskno && t.gpkno == host.ptsgno)
        .orderBy({t.line_no});
}

db::Query groupItems(const ChoiceItems& t, const QString& group) {
    return db::from(t).where(t.gtstno == key(group, 20)).orderBy({t.line_no});
}

void fillSeasoningGroupButton(ChoiceHost& host, ButtonState& button, const db::Row& row) {
    const SeasoningGroups& t = menu::tsmmgt(host.psqlquery);
    const Tstst& names = menu::tstst(host.psqlquery);
    // The row may come from either of the two tables that seasoningGroups() reads, so the column
    // is found by name in the row's own table. Both tables must have a gtstno column, since the
    // result is dereferenced untested.
    const QString group = row.value(*row.table().findColumn(u"gtstno")).text();
    Q_UNUSED(t);
    button.visible = true;
    button.caption = host.data.lookUp(names.gtstname, names.gtstno, key(group, 20));
    button.ptsgsno = group;
    button.pprice = 0;
}

void fillSetMealGroupButton(ChoiceHost& host, ButtonState& button, const db::Row& row) {
    const Tsmmgp& t = menu::tsmmgp(host.psqlquery);
    button.visible = true;
    button.caption = row[t.pkname];
    button.ptsgsno = row[t.gtstno];
    button.pprice = 0;
}

/// The first page of a group's items, marked from the memo.
bool fillGroup(ChoiceHost& host, ButtonState& groupButton, Grid& grid, const ChoiceItems& t, int mode) {
    // Everything done later inside the group depends on this code: item pages, the limits, the
    // memo keys and the set-meal head row. It is set before the query, so it names the new group
    // even when the fetch fails.
    host.ptsgsno = groupButton.ptsgsno;
    clearItems(grid, host.defaults);
    return guarded([&] {
        // Items without a name are shown but fill no page.
        const db::Rows rows = fetchFirstPage(host.data, grid, groupItems(t, host.ptsgsno), t.name != "");
        if (!rows.empty())
            host.ptsgxno = rows.front()[t.pkno];
        for (int i = 0; i < int(rows.size()); ++i) {
            // The paging button appears only when there is more than one page. Its ppmode of 3
            // makes pageSeasonings() and pageSetMeal() turn the items, where 2 would turn the
            // groups.
            if (grid.pages > 1) {
                grid.point1.visible = true;
                grid.point1.ppmode = 3;
            }
            fillItemButton(host, grid[i + 1], t, rows[size_t(i)], mode);
        }
        host.refresh();
        return true;
    });
}

/// Marks buttons 1 to N of an item grid from the memo.
void remark(Grid& grid, const QString& group, const QString& memo, bool withQuantity) {
    // The memo is the authority here, not the mark a button had before. Running over the whole
    // grid also clears buttons whose entries were removed by a one-choice rule, and their quantity
    // falls back to zero.
    for (ButtonState& button : grid.buttons) {
        const QString choice = choiceKey(group, button.ppkno);
        button.pselect = !memo.trimmed().isEmpty() && memo.contains(choice);
        if (withQuantity)
            button.pqty = button.pselect ? memoQuantity(memo, choice) : Decimal();
    }
}

bool seasoningSummary(ChoiceHost& host) {
    const Tststm& items = menu::tststm(host.psqlquery);
    QString names;
    Decimal added;
    // Walks the dish's groups and items rather than the memo, so the names come out in line_no
    // order, whatever the order of the presses. A memo entry that belongs to none of these groups
    // adds neither name nor price.
    for (const db::Row& group : host.data.rows(seasoningGroups(host))) {
        const QString code = group.value(*group.table().findColumn(u"gtstno")).text();
        for (const db::Row& item : host.data.rows(groupItems(items, code))) {
            if (!host.memos.lcOmemo.contains(choiceKey(item[items.gtstno], item[items.pkno])))
                continue;
            const Decimal price = item[items.addprice];
            names += "," + item[items.name].trimmed();
            // Free items show their name alone. Picks "Ice" at 0 and "Pearl" at 10 build
            // ",Ice,Pearl(+10)", which loses its leading comma below, and `added` is 10. Only the
            // shown price is rounded to a whole number; the sum keeps its decimals.
            if (!price.isZero())
                names += "(+" + price.rounded(0).toString(0) + ")";
            added += price;
        }
    }
    names.remove(0, names.startsWith(u',') ? 1 : 0);
    host.memos.lcOmemon = host.stextbox2 = names;
    host.memos.lnOaddprice = host.stextbox4 = added;
    return true;
}

bool setMealSummary(ChoiceHost& host) {
    const Tststg& heads = menu::plainTststg(host.psqlquery);
    const Tststgi& parts = menu::tststgi(host.psqlquery);
    // The head row belongs to ptsgsno, the group opened last, and its addmark and taddpri are
    // applied to the picks of all the groups. Without a head row prices are not multiplied and the
    // plain sum stands.
    const auto head = host.data.first(db::from(heads).where(heads.gtstno == key(host.ptsgsno, 20)));
    const bool counted = head && (*head)[heads.addmark] != 0;
    QString names;
    Decimal added;
    for (const db::Row& group : host.data.rows(setMealGroups(host))) {
        for (const db::Row& part : host.data.rows(groupItems(parts, group[menu::tsmmgp(host.psqlquery).gtstno]))) {
            const QString choice = choiceKey(part[parts.gtstno], part[parts.pkno]);
            if (!host.memos.lcPmemo.contains(choice))
                continue;
            const Decimal price = part[parts.addprice];
            // With addmark set, a part at 5 taken 3 times adds 15 and shows "(+15)"; without it
            // the same part adds 5, whatever its quantity.
            const Decimal each =
                counted ? (price * memoQuantity(host.memos.lcPmemo, choice)).rounded(places().amount) : price;
            names += "," + part[parts.name].trimmed();
            if (!price.isZero())
                names += "(+" + each.rounded(0).toString(0) + ")";
            added += each;
        }
    }
    names.remove(0, names.startsWith(u',') ? 1 : 0);
    host.memos.lcPmemon = host.stextbox1 = names;
    host.memos.lnPaddprice = host.stextbox3 = added;
    // A positive taddpri is a fixed surcharge: it replaces the sum just stored, while the names
    // keep the prices of the single parts. It must therefore come after the assignment of `added`.
    if (head && (*head)[heads.taddpri] > 0)
        host.memos.lnPaddprice = host.stextbox3 = (*head)[heads.taddpri];
    return true;
}

/// The limits of a seasoning or set-meal pick. False when the group is full, after the message.
bool withinLimits(ChoiceHost& host, Grid& grid, const db::Row* row, const ChoiceItems& t, ButtonState& button,
                  QString& memo, int tail) {
    const QString group = key(host.ptsgsno, 20);
    const QString own = choiceKey(group, button.ppkno);
    if (row && (*row)[t.oneflag] > 0) {
        // One choice in the group, on every page: the group's other entries leave the memo.
        for (const QString& other : groupEntries(memo, group, 30))
            if (other != own)
                memo = withoutEntry(memo, other, tail);
        // The pressed button is left out because its new state is not in the memo yet; the
        // caller's remark() settles it.
        for (ButtonState& b : grid.buttons)
            if (&b != &button && !memo.contains(choiceKey(group, b.ppkno)))
                b.pselect = false, b.pqty = 0;
    } else if (row && (*row)[t.maxflag] > 0 && !button.pselect) {
        // Only adding can break the maximum, so taking a choice back is not tested. With maxflag
        // 3, two other entries let the press through as the third, and three others refuse it.
        // Entries from the group's other pages count as well, since the memo is counted and not
        // the grid.
        QStringList others = groupEntries(memo, group, 30);
        others.removeAll(own);
        if (others.size() >= (*row)[t.maxflag]) {
            rt::msgbox("S最多只能選" + QString::number((*row)[t.maxflag]) + "項");
            return false;
        }
    }
    return true;
}

bool pageItems(ChoiceHost& host, Grid& grid, const ChoiceItems& t, int mode, PageStep step) {
    clearItems(grid, host.defaults);
    return guarded([&] {
        // The page stays within 1 and `pages`: Back on page 1 and Next on the last page fetch the
        // same page again.
        if (step == PageStep::Back)
            grid.page = std::max(1, grid.page - 1);
        else if (grid.page < grid.pages)
            ++grid.page;
        const db::Rows rows = fetchPage(host.data, grid, groupItems(t, host.ptsgsno), t.name != "");
        // Rows start at button 1, and the bound ends the filling at button count() - 1: with a
        // count of 10, nine rows at most are placed.
        for (int i = 0; i < int(rows.size()) && i < grid.count() - 1; ++i) {
            grid.point1.visible = true;
            fillItemButton(host, grid[i + 1], t, rows[size_t(i)], mode);
        }
        host.refresh();
        return true;
    });
}

template <class FillOne>
bool pageGroups(ChoiceHost& host, Grid& grid, const db::Query& query, PageStep step, FillOne fillOne) {
    grid.point1.visible = false;
    for (ButtonState& button : grid.buttons) {
        button.visible = false;
        button.caption.clear();
        button.ptsmenuno.clear();
        button.ptskno = 0;
        // Only a step forward resets font and colours; a step back keeps the look the buttons
        // have.
        if (step == PageStep::Next) {
            button.foreColor = 0;
            defaultFont(button, host.defaults);
            button.backColor = host.defaults.lnTkbtn_default_color;
        }
    }
    // `fillOne` runs inside the guard because it may query as well: the seasoning version looks up
    // the group's name.
    return guarded([&] {
        if (step == PageStep::Back)
            grid.page = std::max(1, grid.page - 1);
        else if (grid.page < grid.pages)
            ++grid.page;
        const db::Rows rows = fetchPage(host.data, grid, query);
        for (int i = 0; i < int(rows.size()) && i < grid.count() - 1; ++i) {
            grid.point1.visible = true;
            fillOne(grid[i + 1], rows[size_t(i)]);
        }
        host.refresh();
        return true;
    });
}

template <class FillOne>
bool firstGroups(ChoiceHost& host, Grid& grid, const db::Query& query, FillOne fillOne) {
    // Has no guard of its own, so it must be called from inside guarded(), as both opening
    // functions do. The ppmode of 2 set below sends the paging button to pageGroups().
    const db::Rows rows = fetchFirstPage(host.data, grid, query);
    for (int i = 0; i < int(rows.size()); ++i)
        fillOne(grid[i + 1], rows[size_t(i)]);
    grid.point1.visible = grid.pages > 1;
    grid.point1.ppmode = 2;
    return true;
}

void fillTasteButton(OrderingHost& host, ButtonState& button, const db::Row& row) {
    const TasteLook& look = menu::taste(host.psqlquery);
    const Taste& t = declarationOf<Taste>(row, look, menu::plainTaste(host.psqlquery));
    settingsLookOf(button, host.defaults, row, {look.tstcolor, look.tstfont, look.tstbcolor},
                   host.defaults.lnTmbtn_default_color, true);
    button.visible = true;
    button.caption = button.pshowname = row[t.taname];
    button.ptasteno = row[t.tasteno];
    button.paddprice = row[t.taprice];
    // The taste code is compared in its 10-character form, the same form that pickFlavour() and
    // openFlavours() use for their memo.
    button.pselect = !host.lcGnow_omemo.trimmed().isEmpty() && host.lcGnow_omemo.contains(key(button.ptasteno, 10));
}

} // namespace

Decimal memoQuantity(const QString& memo, const QString& choice) {
    const qsizetype at = memo.indexOf(choice);
    // The quantity is the five characters after the 30-character choice key. An entry ending in "
    // 3" gives 3; a choice that is not in the memo gives zero.
    return at < 0 ? Decimal() : Decimal::leading(memo.mid(at + 30, 5).trimmed());
}

bool openSizeAndSeasoning(ChoiceHost& host) {
    return guarded([&] {
        const Tsmmgs& sizes = menu::tsmmgs(host.psqlquery);
        const db::Rows rows = host.data.rows(db::from(sizes)
                                                 .where(sizes.tsmno == key(host.ptsmenuno, 10) &&
                                                        sizes.kpkno == host.ptskno && sizes.gpkno == host.ptsgno)
                                                 .orderBy({sizes.line_no})
                                                 .limit(host.menuctn.count()));
        // Every button is reset first, so that a dish with fewer sizes shows nothing of the dish
        // before it.
        for (ButtonState& button : host.menuctn.buttons)
            button = ButtonState{};
        for (int i = 0; i < int(rows.size()); ++i) {
            ButtonState& button = host.menuctn[i + 1];
            defaultFont(button, host.defaults);
            button.visible = true;
            button.pmode = 0;
            button.ppkno = rows[size_t(i)][sizes.pkno];
            button.caption = rows[size_t(i)][sizes.sizename];
            button.pprice = rows[size_t(i)][sizes.listprice];
        }
        firstGroups(host, host.menuctno, seasoningGroups(host),
                    [&](ButtonState& b, const db::Row& row) { fillSeasoningGroupButton(host, b, row); });
        host.refresh();
        return true;
    });
}

bool openSetMeal(ChoiceHost& host) {
    return guarded([&] {
        firstGroups(host, host.menuctnp, setMealGroups(host),
                    [&](ButtonState& b, const db::Row& row) { fillSetMealGroupButton(host, b, row); });
        host.refresh();
        return true;
    });
}

bool pressSeasoningGroup(ChoiceHost& host, ButtonState button) {
    // The button arrives by value, so the group code stays valid whatever happens to the group
    // grid. Mode 1 ties the seasoning items to lcOmemo.
    return fillGroup(host, button, host.menuctnoi, menu::tststm(host.psqlquery), 1);
}

bool pressSetMealGroup(ChoiceHost& host, ButtonState button) {
    // Mode 2 ties the parts to lcPmemo and makes the buttons carry quantities.
    return fillGroup(host, button, host.menuctnpi, menu::tststgi(host.psqlquery), 2);
}

bool pickSize(ChoiceHost& host, int n) {
    ButtonState& button = host.menuctn[n];
    if (!button.pselect) {
        button.pselect = true;
        // The memo is assigned, not extended, so there is one size at most. Key 7 is stored as
        // nine spaces and "7"; at this width the search for key 1 below cannot hit key 11.
        host.memos.lcSmemo = QString::number(button.ppkno).rightJustified(10);
    } else {
        button.pselect = false;
        host.memos.lcSmemo.clear();
        host.stextbox3 = host.memos.lnSizeprice = 0;
    }
    // Marks every button from the memo again, which takes the mark off the size chosen before.
    for (ButtonState& each : host.menuctn.buttons)
        each.pselect = !host.memos.lcSmemo.trimmed().isEmpty() && each.ppkno == host.memos.lcSmemo.trimmed().toInt();
    return guarded([&] {
        const Tsmmgs& sizes = menu::tsmmgs(host.psqlquery);
        QString names;
        for (const db::Row& row :
             host.data.rows(db::from(sizes)
                                .where(sizes.kpkno == host.ptskno && sizes.tsmno == key(host.ptsmenuno, 10) &&
                                       sizes.gpkno == host.ptsgno)
                                .orderBy({sizes.line_no}))) {
            // After a size is taken back the memo is empty, so no row passes: the name becomes
            // empty and the price keeps the zero set above.
            if (host.memos.lcSmemo.isEmpty() ||
                !host.memos.lcSmemo.contains(QString::number(row[sizes.pkno]).rightJustified(10)))
                continue;
            names += "," + row[sizes.sizename].trimmed();
            host.stextbox3 = host.memos.lnSizeprice = row[sizes.listprice];
        }
        names.remove(0, names.startsWith(u',') ? 1 : 0);
        host.memos.lcSmemon = host.stextbox1 = names;
        host.refresh();
        return true;
    });
}

bool pickSeasoning(ChoiceHost& host, int n) {
    return guarded([&] {
        Grid& grid = host.menuctnoi;
        ButtonState& button = grid[n];
        const Tststm& t = menu::tststm(host.psqlquery);
        const QString own = choiceKey(host.ptsgsno, button.ppkno);
        const auto row =
            host.data.first(db::from(t).where(t.gtstno == key(host.ptsgsno, 20) && t.pkno == button.ppkno));
        // A working copy, so a press refused by withinLimits() leaves the stored memo as it was.
        QString memo = host.memos.lcOmemo;
        if (!withinLimits(host, grid, row ? &*row : nullptr, t, button, memo, 0))
            return false;
        // pselect is still the state before the press: an unmarked button adds its key, a marked
        // one removes it. The mark itself is changed by remark() afterwards.
        if (!button.pselect) {
            if (!memo.contains(own))
                memo += "," + own;
        } else {
            memo = withoutEntry(memo, own, 0);
        }
        // Must be stored before seasoningSummary(), which reads the memo from the host and not
        // from this copy.
        host.memos.lcOmemo = memo;
        remark(grid, host.ptsgsno, memo, false);
        seasoningSummary(host);
        host.refresh();
        return true;
    });
}

bool pickPart(ChoiceHost& host, int n) {
    return guarded([&] {
        Grid& grid = host.menuctnpi;
        ButtonState& button = grid[n];
        const Tststgi& t = menu::tststgi(host.psqlquery);
        const QString own = choiceKey(host.ptsgsno, button.ppkno);
        const auto row =
            host.data.first(db::from(t).where(t.gtstno == key(host.ptsgsno, 20) && t.pkno == button.ppkno));
        QString memo = host.memos.lcPmemo;
        // The tail of 5 makes the quantity digits leave the memo together with the key of a part
        // that the one-choice rule removes.
        if (!withinLimits(host, grid, row ? &*row : nullptr, t, button, memo, 5))
            return false;
        if (!button.pselect) {
            // A part counts once unless its qtyflag is 1; then the quantity window asks, with the
            // button's present quantity handed to it.
            Decimal quantity = 1;
            if (row && (*row)[t.qtyflag] == 1)
                quantity = host.quantityWindow(host.mobile ? "mtqtyadd" : "tqtyadd", button.pqty);
            if (quantity > 99999)
                return false; // the quantity window refuses what its memo entry cannot hold
            // Padded to exactly five characters, 3 becoming "    3", because memoQuantity() and
            // withoutEntry() rely on that width.
            const QString digits = QString::number(quantity.rounded(0).toInt()).rightJustified(5);
            const qsizetype at = memo.indexOf("," + own);
            if (at < 0)
                memo += "," + own + digits;
            else
                memo.replace(at + 1 + own.size(), 5, digits);
        } else {
            memo = withoutEntry(memo, own, 5);
        }
        host.memos.lcPmemo = memo;
        remark(grid, host.ptsgsno, memo, true);
        setMealSummary(host);
        host.refresh();
        return true;
    });
}

bool pageSeasonings(ChoiceHost& host, int ppmode, PageStep step) {
    // ppmode comes from the paging button: 2 turns the groups, 3 the items of the group opened
    // last. Any other value turns nothing, only refreshes, and still counts as success.
    if (ppmode == 2)
        return pageGroups(host, host.menuctno, seasoningGroups(host), step,
                          [&](ButtonState& b, const db::Row& row) { fillSeasoningGroupButton(host, b, row); });
    if (ppmode == 3)
        return pageItems(host, host.menuctnoi, menu::tststm(host.psqlquery), 1, step);
    host.refresh();
    return true;
}

bool pageSetMeal(ChoiceHost& host, int ppmode, PageStep step) {
    if (ppmode == 2)
        return pageGroups(host, host.menuctnp, setMealGroups(host), step,
                          [&](ButtonState& b, const db::Row& row) { fillSetMealGroupButton(host, b, row); });
    if (ppmode == 3)
        return pageItems(host, host.menuctnpi, menu::tststgi(host.psqlquery), 2, step);
    host.refresh();
    return true;
}

bool pickFlavour(FlavourHost& host, int n) {
    ButtonState& button = host.buttons[n];
    const QString code = key(button.ptasteno, 10);
    // Kept from before the press, because the limits below count the picks as they were.
    const QString before = host.pmemo;
    // The mark is turned over first and stands for the wish of the user; a limit may turn it back
    // below, and the memo then follows the mark.
    button.pselect = !button.pselect;
    return guarded(
        [&] {
            // Limits apply only when psqlquery is not set, and only when the set found by pnowthno
            // has both a maximum and a minimum other than 0; with one of them 0 neither is tested.
            if (!host.psqlquery) {
                const Flavor& t = menu::flavor.local;
                const auto set = host.data.first(db::from(t).where(t.fsetno == key(host.pnowthno, 10)));
                const int most = set ? (*set)[t.maxqty] : 0;
                const int fewest = set ? (*set)[t.minqty] : 0;
                if (most != 0 && fewest != 0) {
                    int picked = 0;
                    for (const ButtonState& each : host.buttons.buttons)
                        if (!each.ptasteno.trimmed().isEmpty() && before.contains(key(each.ptasteno, 10)))
                            ++picked;
                    // With at most 3 and at least 1: a fourth pick gives 3 + 1 > 3 and is refused,
                    // and taking back the only pick gives 1 - 1 < 1 and is refused too. A refusal
                    // restores the mark and runs on, which leaves the memo with the same picks.
                    if (button.pselect && picked + 1 > most) {
                        rt::msgbox("S本調味組合最多複選" + QString::number(most) + "項,目前已選擇" +
                                   QString::number(picked) + "項,請確認!");
                        button.pselect = false;
                    } else if (!button.pselect && picked - 1 < fewest) {
                        rt::msgbox("S本調味組合最少複選" + QString::number(fewest) + "項,目前已選擇" +
                                   QString::number(picked) + "項,請確認!");
                        button.pselect = true;
                    }
                }
            }
            QString memo = host.pmemo;
            if (button.pselect) {
                if (!memo.contains(code))
                    memo += "," + code;
            } else {
                memo = withoutEntry(memo, code, 0);
            }
            // Buttons without a taste code are never marked, and two buttons with the same code
            // always agree.
            for (ButtonState& each : host.buttons.buttons)
                each.pselect = !memo.trimmed().isEmpty() && !each.ptasteno.trimmed().isEmpty() &&
                               memo.contains(key(each.ptasteno, 10));
            const Taste& tastes = menu::plainTaste(host.psqlquery);
            QString names;
            Decimal added;
            // Goes through the whole taste table, not the buttons, so a taste in the memo that has
            // no button still gives its name and price. The names come in the order of their
            // codes.
            for (const db::Row& taste : host.data.rows(db::from(tastes).orderBy({tastes.tasteno})))
                if (memo.contains(key(taste[tastes.tasteno], 10))) {
                    names += "," + taste[tastes.taname].trimmed();
                    added += taste[tastes.taprice];
                }
            names.remove(0, names.startsWith(u',') ? 1 : 0);
            host.stextbox2 = host.prem = names;
            // Stored only after the queries have succeeded, so a database failure leaves the
            // host's memo, names and added price as they were.
            host.pmemo = memo;
            host.paddprice = added;
            host.refresh();
            return true;
        },
        "S無法建立通道,請重新進入系統F");
}

bool openFlavours(FlavourHost& host, const QString& menuKey, int goodsKey) {
    return guarded([&] {
        const Tsfset& sets = menu::tsfset(host.psqlquery);
        const Taste& tastes = menu::plainTaste(host.psqlquery);
        const db::Rows offered = host.data.rows(
            db::from(sets).where(sets.tsmno == key(menuKey, 10) && sets.pkno == goodsKey).orderBy({sets.fsetno}));
        // The set with the lowest fsetno is the one shown, and pickFlavour() finds its limits by
        // this code. When nothing is offered the code is empty and the buttons stay reset.
        host.pnowthno = offered.empty() ? QString() : offered.front()[sets.fsetno];
        for (ButtonState& button : host.buttons.buttons)
            button = ButtonState{};
        int n = 0;
        for (const db::Row& row : offered) {
            // Rows of other sets are passed over, and 35 buttons are filled at most.
            if (row[sets.fsetno] != host.pnowthno || n == 35)
                continue;
            const auto taste = host.data.first(db::from(tastes).where(tastes.tasteno == row[sets.tasteno]));
            if (!taste)
                continue;
            // The number rises only after the taste was found, so a missing taste leaves no gap
            // between the buttons.
            ButtonState& button = host.buttons[++n];
            button.visible = true;
            button.ptasteno = (*taste)[tastes.tasteno];
            button.caption = button.pshowname = (*taste)[tastes.taname];
            button.paddprice = (*taste)[tastes.taprice];
            button.pselect = !host.pmemo.trimmed().isEmpty() && host.pmemo.contains(key(button.ptasteno, 10));
        }
        host.refresh();
        return true;
    });
}

bool fillFirstTastes(OrderingHost& host) {
    // Cleared before the query, so after a database failure the grid shows no tastes of an earlier
    // page.
    clearGrid(host.menuctn, host.defaults, host.defaults.lnTmbtn_default_color);
    return guarded([&] {
        const Taste& t = tasteShape(host.data, host.psqlquery);
        Grid& grid = host.menuctn;
        const db::Rows rows = fetchFirstPage(host.data, grid, db::from(t).orderBy({t.tasteno}));
        for (int i = 0; i < int(rows.size()); ++i)
            fillTasteButton(host, grid[i + 1], rows[size_t(i)]);
        grid.point1.visible = grid.pages > 1;
        host.refresh();
        return true;
    });
}

bool pageTastes(OrderingHost& host, PageStep step) {
    Grid& grid = host.menuctn;
    clearGrid(grid, host.defaults, host.defaults.lnTmbtn_default_color);
    return guarded([&] {
        // The page number set by fillFirstTastes() is moved on from here, so that function must
        // have run first. At either end the same page is fetched again.
        if (step == PageStep::Back)
            grid.page = std::max(1, grid.page - 1);
        else if (grid.page < grid.pages)
            ++grid.page;
        const Taste& t = tasteShape(host.data, host.psqlquery);
        const db::Rows rows = fetchPage(host.data, grid, db::from(t).orderBy({t.tasteno}));
        for (int i = 0; i < int(rows.size()) && i < grid.count() - 1; ++i) {
            grid.point1.visible = true;
            fillTasteButton(host, grid[i + 1], rows[size_t(i)]);
        }
        // The next page refreshes its taste buttons one by one and leaves the screen; the previous page refreshes
        // the screen.
        if (step == PageStep::Next && host.refreshGrid)
            host.refreshGrid(grid);
        else
            host.refresh();
        return true;
    });
}

} // namespace touch
