/*
 * Puts a touched tab goods on the open order, with its price, weight, flavours, contents and
 * paired promotion, and switches tastes on the current line. `touchTabGoods` reads the goods data
 * before it draws any key, so a failure there leaves the order as it was; then it appends the
 * lines, numbering them upward from the highest line number. Lines that belong together share a
 * group number in `bpkno`, which `touchTaste` uses to carry an attached line's add-on to its main
 * line. Both touches renew the count and totals before the displays, which show them.
 */
#include "touch/ordering/common.h"
#include "touch/ordering/goods.h"
#include "touch/ordering/guest_output.h"

#include "runtime/messages.h"

namespace touch {

namespace {

// Needs 1/199 "1" and 1/200 "0" together. It does not tell whether a screen is attached, so
// callers test `host.second` or call a routine that does.
bool secondScreenOn() {
    return setting('1', 199, '1') && setting('1', 200, '0');
}

Decimal lastLineNumber(const OrderBuffer& order) {
    Decimal most;
    for (const db::Row& line : order.lines())
        most = std::max(most, line[opitem_v.line_no]);
    return most;
}

/// The item count of the tab layout: quantities without discount, attached and service lines.
void countItems(OrderingHost& host, const KindWords& words) {
    Decimal items;
    for (const db::Row& line : host.order.lines()) {
        // Discount and attached lines are recognised by their kind, service lines by their name.
        // Names starting with '-' are left out too; `touchTabGoods` writes its content lines that
        // way.
        const QString kind = line[opitem_v.okind].trimmed();
        if (kind != words.discount && kind != words.attached && line[opitem_v.goodname2].trimmed() != words.service &&
            !line[opitem_v.goodname2].trimmed().startsWith(u'-'))
            items += line[opitem_v.tradeqty].rounded(places().quantity);
    }
    host.boxes.stextbox5 = items;
}

/// The paired promotion of a tab goods line, on local tables only: a second goods line at a special price, or at its
/// list price with a discount line under it. True when it added the paired line.
bool pairedPromotion(OrderingHost& host, const QString& menuKey, int goodsKey, Decimal quantity, Decimal base) {
    if (host.psqlquery || !setting('9', 305, '1') || !host.windows)
        return false;
    const Promo& t = menu::promo.local;
    const db::Row& header = host.order.header;
    // The offer is judged by the order's own date and time, not by the clock.
    const QDate day = header[outp_v.tradedate];
    const QString time = header[outp_v.tradetime];
    // Date and time are separate inclusive ranges, so the time range holds on each day: an offer
    // from the 1st to the 5th, 11:00 to 14:00, does not apply at 15:00 on the 2nd. Times are
    // compared as text and so need one common format.
    db::Condition offered = t.promtype == 2 && t.tsmno == menuKey && t.pkno == goodsKey && t.pbdate <= day &&
                            t.pedate >= day && t.pbtime <= time && t.petime >= time;
    // Dine-in, takeaway and delivery orders need the offer's matching flag; any other kind of
    // order adds no condition.
    const QString dining = header[outp_v.sendtype].trimmed();
    if (dining == "內用")
        offered &= t.forhere == 1;
    else if (dining == "外帶")
        offered &= t.togo == 1;
    else if (dining == "外送")
        offered &= t.delivery == 1;
    const db::Rows rows = host.data.rows(db::from(t).where(offered).orderBy({t.pedate, t.pbtime, t.promtype}));
    if (rows.empty())
        return false;
    const QString chosen = host.windows->getpromo(rows);
    if (chosen.trimmed().isEmpty())
        return false;
    // A number that is not among the offered rows counts as no choice, the same as a blank answer.
    const auto row = std::find_if(rows.begin(), rows.end(),
                                  [&](const db::Row& each) { return each[t.promono].trimmed() == chosen.trimmed(); });
    if (row == rows.end())
        return false;
    const Tsmenui& items = menu::plainTsmenui.local;
    const Tsmenu& menus = menu::plainTsmenu.local;
    // If the paired goods line is gone, a blank row stands in for it, so the reads below still
    // work.
    const db::Row item =
        host.data.first(db::from(items).where(items.tsmno == (*row)[t.mtsmno] && items.pkno == (*row)[t.mpkno]))
            .value_or(db::Row(items));
    const QString menuName = host.data.lookUp(menus.tsmname, menus.tsmno, (*row)[t.mtsmno]);
    const int key = host.order.drawKey();
    // The paired line opens a group of its own, shared with its discount line but not with the
    // main goods line.
    const int group = host.order.drawGroup();
    // With `promt2` 1 the line carries the promotion price itself. Otherwise it keeps its list
    // price and the reduction becomes a second line: list 50 with discount 10 gives lines of 50
    // and -10.
    const bool special = (*row)[t.promt2] == 1;
    const Decimal price = special ? (*row)[t.mprice] : item[items.saleprice];
    db::Row line(opitem_v);
    line.set(opitem_v.goodname2, item[items.goodname])
        .set(opitem_v.tradeqty, quantity)
        .set(opitem_v.saleprice2, price)
        .set(opitem_v.saleprice, price)
        .set(opitem_v.cost, item[items.cost])
        .set(opitem_v.pkno, key)
        .set(opitem_v.bpkno, group)
        .set(opitem_v.line_no, base + 2)
        .set(opitem_v.tsmno, (*row)[t.mtsmno])
        .set(opitem_v.tsgno, (*row)[t.mpkno])
        .set(opitem_v.goodno, item[items.goodno])
        .set(opitem_v.mkdname, menuName);
    host.order.append(line);
    if (!special) {
        const Decimal discount = (*row)[t.mdis];
        QString name = "搭配促銷單品折讓";
        // Setting 2/394 "1" adds the amount to the name the line carries.
        if (setting('2', 394, '1'))
            name += "(" + discount.rounded(places().price).toString(places().price) + "元)";
        db::Row less(opitem_v);
        // The same quantity as the paired line, so the discount grows with it: 3 pieces at -10
        // take off 30. The extra tenth in the line number places it directly after its goods line,
        // for example 5.1 after 5.
        less.set(opitem_v.goodname2, name)
            .set(opitem_v.tradeqty, quantity)
            .set(opitem_v.saleprice2, -discount)
            .set(opitem_v.saleprice, -discount)
            .set(opitem_v.pkno, host.order.drawKey())
            .set(opitem_v.bpkno, group)
            .set(opitem_v.line_no, base + 2 + Decimal::fromUnits(1, 1))
            .set(opitem_v.okind, "折")
            .set(opitem_v.mkdname, "單折")
            .set(opitem_v.datakind, 1)
            .set(opitem_v.discname, "單品折讓");
        host.order.append(less);
    }
    return true;
}

} // namespace

bool touchTaste(OrderingHost& host, int n) {
    if (host.order.pastEnd())
        return false; // a taste needs a line to go on
    Grid& grid = host.menuctn;
    ButtonState& button = grid[n];
    db::Row& current = host.order.currentLine();
    // Group and kind are kept as copies for use after the tastes have been read.
    const int group = current[opitem_v.bpkno];
    const QString kind = current[opitem_v.okind];
    QString memo = host.lcGnow_omemo = current[opitem_v.omemo];
    // The memo is a run of comma-and-code entries. Adding, removing and searching all use the same
    // `key` form, otherwise the entries would not match.
    const QString code = key(button.ptasteno, 10);
    button.pselect = !button.pselect;
    // The `contains` test keeps a code from being entered twice when the button's state and the
    // line's memo disagree.
    if (button.pselect && !memo.contains(code))
        memo += "," + code;
    else if (!button.pselect)
        memo.remove("," + code);
    host.lcGnow_omemo = memo;
    // The selection is derived again from the memo, which is what counts; the toggle above only
    // decides whether to add or remove. A button without a taste number is never shown as
    // selected.
    for (ButtonState& each : grid.buttons)
        each.pselect =
            !memo.trimmed().isEmpty() && !each.ptasteno.trimmed().isEmpty() && memo.contains(key(each.ptasteno, 10));
    QString names;
    Decimal added;
    try {
        // Names and add-on are rebuilt from the whole taste table, so tastes on other pages of the
        // grid are included and the names follow the taste number, not the order of pressing.
        // Tastes at 5 and 10 give an add-on of 15. The line is written only after the loop, so a
        // failed read leaves its remark, price and memo alone.
        const Taste& t = menu::plainTaste(host.psqlquery); // names and prices only
        for (const db::Row& taste : host.data.rows(db::from(t).orderBy({t.tasteno})))
            if (memo.contains(key(taste[t.tasteno], 10))) {
                names += "," + taste[t.taname].trimmed();
                added += taste[t.taprice];
            }
    } catch (const db::Failure&) {
        channelFailed();
        host.refresh();
        return false;
    }
    // Drops the comma in front of the first name.
    if (names.trimmed().size() > 1)
        names.remove(0, 1);
    db::Row& line = host.order.currentLine();
    line.set(opitem_v.rem, names).set(opitem_v.oaddpri, added).set(opitem_v.omemo, memo);
    const KindWords words = kindWords(host);
    int comeBack = 0;
    // Starts from the base price `saleprice2`, so repeated presses do not pile up: 50 with a taste
    // at 5 gives 55, and taking the taste off gives 50 again.
    auto reprice = [](db::Row& main) {
        main.set(opitem_v.saleprice, main[opitem_v.saleprice2] + main[opitem_v.oaddpri] + main[opitem_v.paddpri]);
    };
    if (kind.trimmed() != words.attached) {
        reprice(line);
        comeBack = line[opitem_v.pkno];
    } else {
        // An attached line is not repriced itself. The add-ons of the group's attached lines are
        // summed and set on the first other line of the group: parts with 5 and 10 under a main
        // line of 100 make it 115, given no other add-on. The sum is set, not added, so pressing
        // again does not count it twice.
        Decimal partsAdded;
        for (const db::Row& each : host.order.lines())
            if (each[opitem_v.okind].trimmed() == words.attached && each[opitem_v.bpkno] == group)
                partsAdded += each[opitem_v.oaddpri];
        for (int i = 0; i < host.order.size(); ++i) {
            db::Row& main = host.order.line(i);
            if (main[opitem_v.bpkno] == group && main[opitem_v.okind].trimmed() != words.attached) {
                main.set(opitem_v.oaddpri, partsAdded);
                reprice(main);
                comeBack = main[opitem_v.pkno];
                break;
            }
        }
    }
    writeTotals(host, host.order.header[outp_v.taxrate], words.discount, englishMode() ? "Plus_tax" : "三聯");
    countItems(host, words);
    // The line that carries the price becomes current, which for an attached line is its main
    // line. If none was found, the last line is taken.
    if (comeBack == 0 || !host.order.goToKey(comeBack))
        host.order.goLast();
    const db::Row shownLine = host.order.currentLine();
    poleForTabButtons(host, shown(shownLine, host.boxes.stextbox3));
    if (secondScreenOn() && host.second) {
        secondScreenSummary(host, shownLine, host.boxes.stextbox3, host.boxes.stextbox5.toInt());
        std::vector<std::pair<int, SecondScreen::Fields>> lines;
        for (const db::Row& each : host.order.lines())
            lines.emplace_back(each[opitem_v.pkno], secondScreenFields(each, false));
        // The whole order is sent because one taste can change two lines, the attached one and its
        // main line.
        host.second->resynchronise(lines);
    }
    host.xbrowse1.refresh();
    host.xbrowse1.focus(1);
    host.xbrowse1.focus(2);
    host.refresh();
    return true;
}

bool touchTabGoods(OrderingHost& host, const ButtonState& button) {
    // A button without a goods name is an empty slot; it is refused before anything changes.
    const QString name = button.pgoodname.trimmed();
    if (name.isEmpty())
        return false;
    const QString menuKey = key(button.ptsmenuno, 10);
    const KindWords words = kindWords(host);
    Decimal quantity = 1;
    // The quantity window opens only for buttons with `pimgmk`. Its 0 means cancelled, and at this
    // point no key has been drawn and no line added.
    if (setting('2', 392, '1') && button.pimgmk && host.windows) {
        quantity = host.windows->qtyadd(113, 447, 1);
        if (quantity.isZero()) {
            host.xbrowse1.refresh();
            host.xbrowse1.focus(1);
            return false;
        }
    }
    const Tsmenu& menus = menu::plainTsmenu(host.psqlquery);
    const Tsmenui& items = menu::plainTsmenui(host.psqlquery);
    const TsmenuiFull& whole = menu::tsmenui(host.psqlquery);
    const TststgLink& contents = menu::tststg(host.psqlquery);
    QString menuName;
    db::Row item(items);
    bool found = false;
    FlavourAnswer flavours;
    Decimal weight;
    bool weighingFailed = false;
    db::Rows contentRows;
    try {
        menuName = host.data.lookUp(menus.tsmname, menus.tsmno, menuKey);
        // A missing row leaves `item` blank and `found` false, which also skips the optional price
        // and weighing reads.
        if (auto row = host.data.first(db::from(items).where(items.tsmno == menuKey && items.pkno == button.ptsgno)))
            item = *row, found = true;
        // The delivery price and the weighing mark lie in local tables only, the member price in server ones; a
        // table may lack any of them.
        const std::vector<std::pair<QString, Value>> thisItem{{"tsmno", menuKey}, {"pkno", button.ptsgno}};
        const Decimal delivery =
            found && !host.psqlquery ? optionalValue(host.data, whole.olistprice, thisItem).number() : Decimal();
        const int weighed =
            found && !host.psqlquery ? optionalValue(host.data, whole.weightmk, thisItem).number().toInt() : 0;
        const Decimal member =
            found && host.psqlquery ? optionalValue(host.data, whole.mebprice, thisItem).number() : Decimal();
        Decimal price = item[items.saleprice];
        // On a delivery order with setting 8/398 "!", a delivery price other than 0 replaces the
        // sale price. This comes before the member step, which works on the price set here.
        if (found && setting('8', 398, '!') && host.order.header[outp_v.sendtype].trimmed() == "外送" &&
            !delivery.isZero())
            price = delivery;
        item.set(items.saleprice, price);
        const Tsfset& sets = menu::tsfset(host.psqlquery);
        // Flavours are asked for only when the goods has a flavour set. An answer without
        // `lTastemark` is dropped whole, with its add-on.
        if (setting('5', 373, '1') && item[items.goodtype] == 1 && setting('5', 376, '0') && host.windows &&
            host.data.exists(db::from(sets).where(sets.tsmno == menuKey && sets.pkno == button.ptsgno))) {
            host.windows->flavorform({.menuKey = menuKey, .goodsKey = button.ptsgno, .name = name}, flavours);
            if (!flavours.lTastemark)
                flavours = {};
        }
        if (setting('0', 172, '1') && setting('0', 173, '0') && weighed == 1) {
            // At least one attempt is made, even if 0/177 is blank. Reading stops at the first
            // weight other than 0: with 3 attempts and readings 0 and 0.35, the scale is read
            // twice. Without a scale the weight stays 0 and the weighing counts as failed.
            const int attempts = std::max(1, settingText('0', 177, 2).trimmed().toInt());
            for (int i = 0; i < attempts && weight.isZero(); ++i)
                weight = host.zqmscomqty ? host.zqmscomqty->readweight(settingText('0', 174, 2).trimmed().toInt())
                                         : Decimal();
            weighingFailed = weight.isZero();
        }
        // Applies to server reads only. Mode "1" takes the customer's rate as a percentage, so 200
        // at rate 90 becomes 180, rounded to the price places; mode "2" takes the goods' member
        // price. A rate or member price of 0 leaves the price unchanged.
        if (host.psqlquery && !setting('2', 353, '0')) {
            const CustomerMaster& ctm = menu::ctm.server;
            const Decimal rate = host.data.lookUp(ctm.discrate, ctm.ctmno, host.order.header[outp_v.ctmno]);
            if (setting('2', 353, '1') && !rate.isZero())
                item.set(items.saleprice,
                         (item[items.saleprice] * rate * Decimal::fromUnits(1, 2)).rounded(places().price));
            else if (setting('2', 353, '2') && !member.isZero())
                item.set(items.saleprice, member);
        }
        if (item[items.goodtype] == 2) {
            // Where the table does not tell which goods line a content stands for, it stands for none.
            const bool linked = storedHas(host.data, contents.gtsmno) && storedHas(host.data, contents.igpkno);
            const Tststg& stored = linked ? contents : menu::plainTststg(host.psqlquery);
            for (const db::Row& row :
                 host.data.rows(db::from(stored).where(stored.tsmno == menuKey && stored.pkno == button.ptsgno))) {
                // Copied by column name into the declaration with the link columns, so the code
                // below can read `gtsmno` and `igpkno` even when the stored table lacks them; they
                // are then blank.
                db::Row content(contents);
                content.copyByName(row);
                contentRows.push_back(content);
            }
        }
        // A content that is a goods line of another menu takes that line's goods number.
        for (db::Row& content : contentRows)
            if (!content[contents.gtsmno].trimmed().isEmpty()) {
                const auto line = host.data.first(db::from(items).where(
                    items.tsmno == key(content[contents.gtsmno], 10) && items.pkno == content[contents.igpkno]));
                // A link whose goods line is not found blanks the goods number.
                content.set(contents.gtstno, line ? (*line)[items.goodno] : QString());
            }
    } catch (const db::Failure&) {
        channelFailed();
        return false;
    }
    const int mainKey = host.order.drawKey();
    const int group = host.order.drawGroup();
    // Taken before the main line is appended, since the numbers of the paired and content lines
    // are counted from it as well.
    const Decimal base = lastLineNumber(host.order);
    // A failed weighing adds no line, but the boxes, totals and displays below are still renewed
    // and the touch returns true.
    if (weighingFailed) {
        rt::msgbox("S讀取重量為0,請重試!");
    } else {
        db::Row main(opitem_v);
        // A weight, when there is one, takes the place of the quantity. `saleprice2` keeps the
        // price before add-ons, from which `touchTaste` later works out the sale price again.
        main.set(opitem_v.line_no, base + 1)
            .set(opitem_v.pkno, mainKey)
            .set(opitem_v.bpkno, group)
            .set(opitem_v.goodno, item[items.goodno])
            .set(opitem_v.goodname2, button.pgoodname)
            .set(opitem_v.tradeqty, weight.isZero() ? quantity : weight)
            .set(opitem_v.saleprice2, item[items.saleprice])
            .set(opitem_v.cost, item[items.cost])
            .set(opitem_v.tsmno, menuKey)
            .set(opitem_v.tsgno, button.ptsgno)
            .set(opitem_v.mkdname, menuName)
            .set(opitem_v.notdis, item[items.nodismk])
            .set(opitem_v.omemo, flavours.lcTemp_memo)
            .set(opitem_v.rem, flavours.lcTemp_memon)
            .set(opitem_v.oaddpri, flavours.lnTemp_oaddprice);
        main.set(opitem_v.saleprice, main[opitem_v.saleprice2] + main[opitem_v.oaddpri] + main[opitem_v.paddpri]);
        const QDate today = host.clock().date();
        // The goods' own promotion price holds from its first to its last day inclusive, by the
        // host's clock, and needs both dates. It comes last because it replaces both prices,
        // whatever the steps above gave.
        if (!item[items.probdate].isNull() && !item[items.proedate].isNull() && item[items.probdate] <= today &&
            today <= item[items.proedate])
            main.set(opitem_v.saleprice, item[items.proprice]).set(opitem_v.saleprice2, item[items.proprice]);
        host.order.append(main);
        bool paired = false;
        try {
            // Called after the main line is appended so that the paired line follows it, and given
            // that line's quantity, which may be a weight.
            paired = pairedPromotion(host, menuKey, button.ptsgno, main[opitem_v.tradeqty], base);
        } catch (const db::Failure&) {
            channelFailed();
            return false;
        }
        if (secondScreenOn() && host.second)
            host.second->append(secondScreenFields(main, true, button.pgoodname));
        Decimal running = base + (paired ? 2 : 1);
        for (const db::Row& content : contentRows) {
            running += 1;
            db::Row line(opitem_v);
            // A content keeps its price as `listprice` only, and shares the main line's group so
            // that its tastes can reach that line. It points to the goods line it is linked to, or
            // else to the touched one. Its key is left at 0 for the loop below.
            line.set(opitem_v.line_no, running)
                .set(opitem_v.bpkno, group)
                .set(opitem_v.goodname2, "-" + content[contents.goodname].trimmed())
                .set(opitem_v.tradeqty, quantity)
                .set(opitem_v.listprice, content[contents.saleprice])
                .set(opitem_v.okind, words.attached)
                .set(opitem_v.tsmno, content[contents.gtsmno].trimmed().isEmpty() ? menuKey : content[contents.gtsmno])
                .set(opitem_v.tsgno,
                     content[contents.gtsmno].trimmed().isEmpty() ? button.ptsgno : content[contents.igpkno])
                .set(opitem_v.goodno, content[contents.gtstno])
                .set(opitem_v.mkdname, menuName);
            host.order.append(line);
        }
        for (int i = 0; i < host.order.size(); ++i) {
            db::Row& line = host.order.line(i);
            // A key of 0 marks the lines still without one, here the contents just added; lines
            // that already have a key are passed over.
            if (line[opitem_v.pkno] != 0)
                continue;
            // Drawn before the line goes to the second screen, because the fields sent include the
            // key.
            line.set(opitem_v.pkno, host.order.drawKey());
            if (secondScreenOn() && host.second)
                host.second->append(secondScreenFields(line, true));
        }
    }
    // After a failed weighing the boxes for the last goods are emptied, as nothing was ordered.
    host.boxes.stextbox1 = weighingFailed ? QString() : name;
    host.boxes.stextbox10 = weighingFailed ? Decimal() : quantity;
    countItems(host, words);
    writeTotals(host, host.order.header[outp_v.taxrate], words.discount, englishMode() ? "Plus_tax" : "三聯");
    host.order.goLast();
    // The order can still be empty here, when the weighing failed on its first goods; then there
    // is no line to show.
    if (!host.order.pastEnd()) {
        poleForTabButtons(host, shown(host.order.currentLine(), host.boxes.stextbox3));
        if (secondScreenOn())
            secondScreenSummary(host, host.order.currentLine(), host.boxes.stextbox3, host.boxes.stextbox5.toInt());
    }
    host.xbrowse1.refresh();
    host.xbrowse1.focus(1);
    host.xbrowse1.focus(2);
    ++host.xbrowse1.pactiverow;
    host.refresh();
    return true;
}

} // namespace touch
