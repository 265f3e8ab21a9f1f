/*
 * Turns a touch on a goods button into order lines, then brings the totals and the guest displays
 * up to date. `touchGoods` collects the guest's choices before it changes the order, so a
 * cancelled choice leaves no line behind. It then appends the main line, lets `runPromotions` work
 * on it, and appends the set-meal parts only when no promotion refuses the sale. Promotions find
 * the main line again by its key, reprice it in place or append add-on lines, and report their
 * numbering through the `PromotionTouch` shared with the caller. They run in a fixed order, and
 * later ones see the prices, kinds and marks that earlier ones left.
 */
#include "touch/ordering/goods.h"

#include "touch/ordering/choices.h"
#include "touch/ordering/common.h"
#include "touch/ordering/guest_output.h"

#include "runtime/messages.h"

namespace touch {

namespace {

// Both settings must hold before order lines go to the second screen. The choice between summary
// row and pole display at the end of `touchGoods` looks at the first one alone.
bool secondScreenLines() {
    return setting('3', 91, '2') && setting('8', 390, '1');
}

/// The largest line number of the order; new lines follow it wherever the view stands.
Decimal lastLineNumber(const OrderBuffer& order) {
    // Starts at zero, so an empty order gives 0 and its first line becomes number 1.
    Decimal most;
    for (const db::Row& line : order.lines())
        most = std::max(most, line[opitem_v.line_no]);
    return most;
}

// Pads both parts to two digits, so 9 and 5 give "09:05". `validNow` compares these texts as
// strings, which matches time order only while the width is fixed.
QString timeText(int hour, int minute) {
    return QString("%1:%2").arg(hour, 2, 10, QChar('0')).arg(minute, 2, 10, QChar('0'));
}

// The date range and the daily time range are tested separately, and both include their ends.
// Times are compared to the minute: with an end of 14:00, a touch at 14:00:59 still reads "14:00"
// and passes.
bool validNow(const Promotion& t, const db::Row& row, const QDateTime& now) {
    const QDate today = now.date();
    const QString at = now.toString("HH:mm");
    const QString begin = timeText(row[t.beghour], row[t.begmin]);
    const QString end = timeText(row[t.endhour], row[t.endmin]);
    return row[t.begdate] <= today && today <= row[t.enddate] && begin <= at && at <= end;
}

bool holiday(OrderingHost& host, QDate day) {
    const Holitem& t = menu::holitem(host.psqlquery);
    return host.data.exists(db::from(t).where(t.holdate == day));
}

// With none of the considered flags set, the promotion holds on every day. Otherwise the flag of
// the weekday must be 1, where `day1` is Monday and `day7` Sunday as `dayOfWeek` counts them.
// `day8` shuts holidays out and overrides the rest. Only `timed` promotions look at `day9`, which
// lets a holiday in whatever its weekday, and at `day10`, which the caller reads as well. Example:
// `day6` and `day9` set, on a Wednesday that is a holiday, passes when timed and fails when not.
bool dayRule(OrderingHost& host, const Promotion& t, const db::Row& row, QDate day, bool timed) {
    const std::vector<const db::Integer*> days{&t.day1, &t.day2, &t.day3, &t.day4, &t.day5,
                                               &t.day6, &t.day7, &t.day8, &t.day9, &t.day10};
    const size_t fields = timed ? 10 : 8;
    bool limited = false;
    for (size_t i = 0; i < fields; ++i)
        limited = limited || row[*days[i]] == 1;
    if (!limited)
        return true;
    // The holiday table is queried only once a limit is known to exist, which spares unlimited
    // promotions a query.
    const bool isHoliday = holiday(host, day);
    bool passes = row[*days[size_t(day.dayOfWeek() - 1)]] == 1 || (timed && row[t.day9] == 1 && isHoliday);
    if (row[t.day8] == 1 && isHoliday)
        passes = false;
    return passes;
}

// A promotion's fixed price and its percentage. Both at zero means that nothing applies, and
// `priceRule` then leaves the line as it was.
struct PriceAndRate {
    Decimal price;
    Decimal rate;
};
// Picks the row whose size equals the chosen one. A blank size takes the first row; a size that no
// row names gives zeros, so the goods keep their price instead of taking another size's.
PriceAndRate sizeMatched(const Promotion& t, const db::Rows& rows, const QString& sizeName) {
    if (rows.empty())
        return {};
    if (sizeName.trimmed().isEmpty())
        return {rows.front()[t.promprice], rows.front()[t.promdis]};
    for (const db::Row& row : rows)
        if (row[t.gsize].trimmed() == sizeName.trimmed())
            return {row[t.promprice], row[t.promdis]};
    return {};
}

// Reprices the main line from `saleprice2`, the price without add-ons. A fixed price wins over a
// rate, and the rate is a percentage: 80 at 90 becomes 72. As `saleprice2` is overwritten, a
// second promotion in the same touch works on the reduced price, so a further 90 gives 64.8 before
// rounding. Does nothing when the main line is not found.
void priceRule(OrderingHost& host, PromotionTouch& touch, PriceAndRate promotion) {
    if (!host.order.goToKey(touch.mainKey))
        return;
    db::Row& line = host.order.currentLine();
    if (!promotion.price.isZero())
        line.set(opitem_v.saleprice2, promotion.price);
    else if (!promotion.rate.isZero())
        line.set(opitem_v.saleprice2,
                 (line[opitem_v.saleprice2] * promotion.rate * Decimal::fromUnits(1, 2)).rounded(places().price));
    else
        return;
    // Add-ons are put on after the reduction, so seasoning and set-meal surcharges are charged in
    // full. The sum replaces the former `saleprice`, including any customer rate that `touchGoods`
    // had worked into it.
    line.set(opitem_v.saleprice, line[opitem_v.saleprice2] + touch.seasoningAddOn + touch.setMealAddOn);
    // The kind also takes the line out of `countedQuantity`, so goods already sold at a promotion
    // price do not earn an add-on too.
    line.set(opitem_v.okind, "促");
}

// The main line reached the second screen before the promotions ran, so its row has to be
// rewritten with the new price. `goToKey` also moves the order's current line to it.
void refreshMainOnSecondScreen(OrderingHost& host, const PromotionTouch& touch) {
    if (!secondScreenLines() || !host.second || !host.order.goToKey(touch.mainKey))
        return;
    host.second->refresh(touch.mainKey, secondScreenFields(host.order.currentLine(), false));
}

// Quantity of these goods that can still earn an add-on. Parts, deleted lines, discounts and
// promotion lines are left out, and so are lines marked "Y" in `gnote15`, which have already
// earned one. Quantities are rounded line by line before they are added.
Decimal countedQuantity(const OrderBuffer& order, const QString& menuKey, int goodsKey) {
    Decimal counted;
    for (const db::Row& line : order.lines()) {
        const QString kind = line[opitem_v.okind].trimmed();
        if (line[opitem_v.tsmno].trimmed() == menuKey.trimmed() && line[opitem_v.tsgno] == goodsKey && kind != "附" &&
            kind != "刪" && kind != "折" && kind != "促" && line[opitem_v.gnote15] != "Y")
            counted += line[opitem_v.tradeqty].rounded(places().quantity);
    }
    return counted;
}

/// An add-on line of a quantity or combination promotion, in a group of its own. Only the quantity promotion's
/// add-on line is itself marked as having served (`served`).
struct Companion {
    QString menuKey;  ///< tsmno2
    int goodsKey = 0; ///< gpkno2
    db::Row line;     ///< its goods line, blank when the menu has none
};
// Appends one add-on line and uses up the quantity that earned it. `quantity` and `price` are
// taken as given, so callers must have settled them. `touch.running` and `touch.addOns` are
// advanced for `touchGoods`, which numbers the set-meal parts from them.
void appendAddOn(OrderingHost& host, PromotionTouch& touch, const Companion& companionOf, Decimal quantity,
                 Decimal price, Decimal cost, const QString& name, bool served) {
    const db::Row& companion = companionOf.line;
    const Tsmmg& goods = menu::tsmmg(host.psqlquery);
    const int lineKey = host.order.drawKey();
    const int group = host.order.drawGroup();
    // Marks every line of the touched goods, not just as many as the promotion required. Without
    // the mark the next touch would count the same lines again and offer another add-on for them.
    for (int i = 0; i < host.order.size(); ++i) {
        db::Row& line = host.order.line(i);
        if (line[opitem_v.tsmno].trimmed() == touch.menuKey.trimmed() && line[opitem_v.tsgno] == touch.goodsKey)
            line.set(opitem_v.gnote15, "Y");
    }
    touch.running += 1;
    ++touch.addOns;
    db::Row line(opitem_v);
    line.set(opitem_v.line_no, touch.running)
        .set(opitem_v.goodno, companion[goods.goodno])
        .set(opitem_v.tradeqty, quantity)
        .set(opitem_v.saleprice, price)
        .set(opitem_v.saleprice2, price)
        .set(opitem_v.cost, cost)
        .set(opitem_v.bpkno, group)
        .set(opitem_v.tsmno, companionOf.menuKey)
        .set(opitem_v.tskno, companion[goods.kpkno])
        .set(opitem_v.tsgno, companionOf.goodsKey)
        .set(opitem_v.goodname2, name)
        .set(opitem_v.pkno, lineKey)
        .set(opitem_v.okind, "促");
    if (served)
        line.set(opitem_v.gnote15, "Y");
    host.order.append(line);
    if (secondScreenLines() && host.second) {
        SecondScreen::Fields fields = secondScreenFields(line, true);
        // Blanked by position, so this depends on the order in which `secondScreenFields` lists
        // its fields. A change of that order must be followed here.
        fields[1].second = QString();
        fields[2].second = QString();
        host.second->append(fields);
    }
}

// Empty when the menu has no such line. The callers then go on with a blank row, whose name is
// blank and whose list price is zero.
std::optional<db::Row> companionLine(OrderingHost& host, const QString& menuKey, int goodsKey) {
    const Tsmmg& t = menu::tsmmg(host.psqlquery);
    return host.data.first(db::from(t).where(t.tsmno == menuKey && t.pkno == goodsKey));
}

Decimal masterCost(OrderingHost& host, const QString& goodno) {
    const GoodsMaster& goods = menu::goods(host.psqlquery);
    return host.data.lookUp(goods.cost, goods.goodno, key(goodno, 20));
}

} // namespace

// Works through five promotion tables, each behind its own setting, for a main line that must
// already be in the order. The two price promotions come first, because a line they reprice no
// longer counts towards the quantity and combination promotions below. A refusal tells the caller
// to take the main line out again.
PromotionRefusal runPromotions(OrderingHost& host, PromotionTouch& touch) {
    const QDateTime now = host.clock();
    // Loads a table's rows for the touched goods. With `validOnly`, rows outside their dates or
    // hours are dropped, so an empty result means that no promotion applies now.
    auto rowsOf = [&](const Promotion& t, bool validOnly) {
        db::Rows rows = host.data.rows(db::from(t).where(t.tsmno == touch.menuKey && t.gpkno == touch.goodsKey));
        if (validOnly)
            std::erase_if(rows, [&](const db::Row& row) { return !validNow(t, row, now); });
        return rows;
    };
    PromotionRefusal refusal = PromotionRefusal::None;
    if (setting('8', 362, '1')) {
        const Promotion& t = menu::promotion3(host.psqlquery);
        // Loaded without the validity filter on purpose: goods that have rows here may be sold
        // only in their time, and filtered rows would look just like goods without any
        // restriction. The first row's time decides for all sizes.
        const db::Rows rows = rowsOf(t, false);
        if (!rows.empty()) {
            if (!validNow(t, rows.front(), now))
                return PromotionRefusal::TimedSale;
            priceRule(host, touch, sizeMatched(t, rows, touch.sizeName));
        }
    }
    if (setting('8', 363, '1')) {
        const Promotion& t = menu::promotion1(host.psqlquery);
        const db::Rows rows = rowsOf(t, true);
        if (!rows.empty()) {
            if (dayRule(host, t, rows.front(), now.date(), true))
                priceRule(host, touch, sizeMatched(t, rows, touch.sizeName));
            else if (rows.front()[t.day10] == 1)
                refusal = PromotionRefusal::TimedPromotion;
        }
        refreshMainOnSecondScreen(host, touch);
    }
    if (setting('8', 364, '1')) {
        const Promotion& t = menu::promotion2(host.psqlquery);
        const db::Rows rows = rowsOf(t, true);
        if (!rows.empty() && dayRule(host, t, rows.front(), now.date(), false)) {
            const db::Row& row = rows.front();
            const auto companion = companionLine(host, row[t.tsmno2], row[t.gpkno2]);
            const db::Row other = companion.value_or(db::Row(menu::tsmmg(host.psqlquery)));
            const Tsmmg& g = menu::tsmmg(host.psqlquery);
            const Decimal counted = countedQuantity(host.order, touch.menuKey, touch.goodsKey);
            const Decimal required = row[t.tradeqty];
            // The offer is made only once the unserved quantity reaches the required one, and a
            // requirement of zero is passed over, which also keeps the division below from
            // dividing by zero.
            if (required > 0 && required <= counted && host.windows) {
                AddOnOffer offer{.companionName = other[g.goodname2],
                                 .companionGoodno = other[g.goodno],
                                 .companionPrice = other[g.listprice],
                                 .promotionPrice = row[t.promprice],
                                 .promotionRate = row[t.promdis],
                                 // Each reach of the required quantity earns the companion quantity once.
                                 .maximum = counted.isZero() ? Decimal()
                                                             : (counted / required).truncated(0) * row[t.tradeqty2]};
                if (const auto promoted = companionLine(host, touch.menuKey, touch.goodsKey))
                    offer.promotedName = (*promoted)[g.goodname2];
                host.windows->getitemg(offer);
                // The window answers through the offer itself. Declining, or accepting a quantity
                // of zero, appends nothing and leaves the lines unmarked, so the next touch can
                // offer again.
                if (offer.lnRet_ok && offer.lnRet_gqty > 0) {
                    const Decimal price =
                        row[t.promprice] > 0
                            ? row[t.promprice]
                            : (row[t.promdis] * Decimal::fromUnits(1, 2) * other[g.listprice]).rounded(places().price);
                    appendAddOn(host, touch, {row[t.tsmno2], row[t.gpkno2], other}, offer.lnRet_gqty, price,
                                masterCost(host, other[g.goodno]), other[g.goodname2], true);
                }
            }
        }
    }
    if (setting('8', 365, '1')) {
        const Promotion& t = menu::promotion4(host.psqlquery);
        db::Rows rows = rowsOf(t, true);
        // Only rows whose `dstype` is 2 take part here; the others are dropped before the first
        // row is chosen.
        std::erase_if(rows, [&](const db::Row& row) { return row[t.dstype] != 2; });
        if (!rows.empty() && dayRule(host, t, rows.front(), now.date(), false)) {
            // Sums what the rest of the order comes to, without the touched goods' own group. With
            // 500 needed, other lines of 480 do not qualify even if the touched goods cost 60. An
            // add-on appended above has a group of its own and therefore counts.
            Decimal rest;
            for (const db::Row& line : host.order.lines())
                if (line[opitem_v.okind].trimmed() != "刪" && line[opitem_v.bpkno] != touch.group)
                    rest += (line[opitem_v.tradeqty] * line[opitem_v.saleprice]).rounded(places().amount);
            const Decimal needed = rows.front()[t.setamo];
            if (!rest.isZero() && !needed.isZero() && rest >= needed)
                priceRule(host, touch, {rows.front()[t.promprice], rows.front()[t.promdis]});
        }
        refreshMainOnSecondScreen(host, touch);
    }
    if (setting('8', 366, '1')) {
        const Promotion& t = menu::promotion5(host.psqlquery);
        const db::Rows rows = rowsOf(t, true);
        // Counted anew, since the quantity promotion may have appended an add-on meanwhile. In
        // that case the lines are marked, this gives 0, and the same goods do not earn a
        // combination as well.
        const Decimal counted = countedQuantity(host.order, touch.menuKey, touch.goodsKey);
        if (!rows.empty() && dayRule(host, t, rows.front(), now.date(), false) && rows.front()[t.tradeqty] > 0 &&
            counted > 0 && rows.front()[t.tradeqty] <= counted && host.windows) {
            const Tsmmg& g = menu::tsmmg(host.psqlquery);
            db::Rows offered;
            // The first valid row only names the promotion; all rows sharing its `promno` are then
            // read in line order, so the window lists the whole combination.
            for (const db::Row& row : host.data.rows(db::from(t)
                                                         .where(t.tsmno == touch.menuKey && t.gpkno == touch.goodsKey &&
                                                                t.promno == rows.front()[t.promno])
                                                         .orderBy({t.line_no}))) {
                db::Row work(combination);
                work.copyByName(row);
                const db::Row other = companionLine(host, row[t.tsmno2], row[t.gpkno2]).value_or(db::Row(g));
                work.set(combination.goodname2, other[g.goodname2])
                    .set(combination.mkdname, other[g.mkdname])
                    .set(combination.saleprice, other[g.listprice])
                    .set(combination.selqty, row[t.tradeqty2]);
                // A fixed price came over with `copyByName`. Only when it is zero is the price
                // worked out as a percentage of the companion's list price, so the window shows
                // the amount that will be charged.
                if (row[t.promprice].isZero())
                    work.set(combination.promprice,
                             (other[g.listprice] * Decimal::fromUnits(1, 2) * row[t.promdis]).rounded(places().price));
                offered.push_back(work);
            }
            host.windows->gettsmenui2(offered);
            // The window marks the guest's choices in `offered` itself. Quantity and price are
            // read back from there, and rows without the check mark are passed over.
            for (const db::Row& row : offered) {
                if (row[combination.chkmark] != 1)
                    continue;
                const db::Row other =
                    companionLine(host, row[combination.tsmno2], row[combination.gpkno2]).value_or(db::Row(g));
                appendAddOn(host, touch, {row[combination.tsmno2], row[combination.gpkno2], other},
                            row[combination.selqty], row[combination.promprice], masterCost(host, other[g.goodno]),
                            row[combination.goodname2], false);
            }
        }
    }
    return refusal;
}

// Gives false when the button has no name, the goods are stopped, a needed choice was not made or
// the database failed. A sale refused by a promotion still gives true, because the totals and
// displays have been brought up to date after it.
bool touchGoods(OrderingHost& host, const ButtonState& button) {
    const QString goodno = key(button.pgoodno.trimmed(), 20);
    const QString name = button.pgoodname.trimmed();
    const QString menuKey = key(button.ptsmenuno, 10).left(10);
    if (name.isEmpty())
        return false;
    const Tsmmg& lines = menu::tsmmg(host.psqlquery);
    std::optional<db::Row> goodsLine;
    // "0" takes the seasonings from the goods line, "1" from its kind. The kind steps in only when
    // the goods line has a count of zero and the kind exists.
    QString seasoningSource = "0";
    try {
        goodsLine = host.data.first(db::from(lines).where(lines.tsmno == menuKey && lines.kpkno == button.ptskno &&
                                                          lines.pkno == button.ptsgno));
        // Goods without a menu line go on with a blank row, so they are neither stopped nor open
        // any choice window through their own flags.
        const db::Row flags = goodsLine.value_or(db::Row(lines));
        if (flags[lines.stopmark] == 1) {
            rt::msgbox("S此商品已停售");
            return false;
        }
        if (flags[lines.tstqty] == 0) {
            const Tsmmk& kinds = menu::tsmmk(host.psqlquery);
            if (host.data.exists(db::from(kinds).where(kinds.tsmno == menuKey && kinds.pkno == button.ptskno)))
                seasoningSource = "1";
        }
    } catch (const db::Failure&) {
        channelFailed("S 通道無法建立,請重新進入系統");
        return false;
    }
    const db::Row flags = goodsLine.value_or(db::Row(lines));
    int seasonings = flags[lines.tstqty];
    ChoiceMemos memos;
    try {
        if (seasoningSource == "1") {
            const Tsmmk& kinds = menu::tsmmk(host.psqlquery);
            const auto kind =
                host.data.first(db::from(kinds).where(kinds.tsmno == menuKey && kinds.pkno == button.ptskno));
            seasonings = kind ? (*kind)[kinds.tstqty] : 0;
        }
        const GoodsMaster& goods = menu::goods(host.psqlquery);
        const auto master = host.data.first(db::from(goods).where(goods.goodno == goodno));
        // Later sources override earlier ones: the master's list price, then a button price above
        // zero, then a size price other than zero. With 50, 45 and 60 the base price is 60; with
        // no size price it is 45.
        Decimal basePrice = master ? (*master)[goods.listprice] : Decimal();
        Decimal cost = master ? (setting('1', 328, '0') ? (*master)[goods.scost] : (*master)[goods.cost]) : Decimal();
        if (button.pprice > 0)
            basePrice = button.pprice;

        const bool hasChoices = flags[lines.sizeqty] > 0 || seasonings > 0;
        const ChoiceOpening at{.top = host.mobile ? 0 : 113,
                               .left = host.mobile ? 0 : 447,
                               .kindKey = button.ptskno,
                               .goodsKey = button.ptsgno,
                               .menuKey = menuKey,
                               .mode = 1,
                               .seasoningSource = seasoningSource};
        if (hasChoices && flags[lines.pakmark] == 0 && host.windows) {
            ChoiceOpening opening = at;
            opening.form = host.mobile ? "mtsbomadd1" : "tsbomadd1";
            host.windows->sizeAndSeasoning(opening, memos);
            if (memos.lRet) {
                if (!memos.lnSizeprice.isZero())
                    basePrice = memos.lnSizeprice;
            } else {
                // A cancelled window may have left half-made choices in the memos. They are
                // cleared so that neither their text nor their surcharge reaches the line, and so
                // that the check for a missing choice below sees them as empty.
                memos.lnOaddprice = memos.lnPaddprice = 0;
                memos.lcSmemo.clear(), memos.lcSmemon.clear(), memos.lcOmemo.clear(), memos.lcOmemon.clear();
            }
        }
        db::Rows parts;
        if (flags[lines.pakmark] == 1 && flags[lines.pakqty] > 0 && host.windows) {
            memos.lnPaddprice = 0;
            ChoiceOpening opening = at;
            opening.form = host.mobile ? "mtsbomadd2" : "tsbomadd2";
            host.windows->setMeal(opening, memos);
            if (!memos.lcPmemo.trimmed().isEmpty()) {
                const Tsmmgp& groups = menu::tsmmgp(host.psqlquery);
                const Tststgi& items = menu::tststgi(host.psqlquery);
                for (const db::Row& group : host.data.rows(db::from(groups).where(
                         groups.tsmno == menuKey && groups.kpkno == button.ptskno && groups.gpkno == button.ptsgno))) {
                    for (const db::Row& part : host.data.rows(
                             db::from(items).where(items.gtstno == group[groups.gtstno]).orderBy({items.line_no}))) {
                        // The set-meal memo holds the picks as keys. Each possible part is looked
                        // up by its key, and only those present become lines.
                        const QString choice = choiceKey(part[items.gtstno], part[items.pkno]);
                        if (!memos.lcPmemo.contains(choice))
                            continue;
                        Decimal quantity = memoQuantity(memos.lcPmemo, choice);
                        // A pick without a quantity in the memo counts as one.
                        if (quantity.isZero())
                            quantity = 1;
                        db::Row line(opitem_v);
                        line.set(opitem_v.tradeqty, quantity)
                            .set(opitem_v.okind, "附")
                            .set(opitem_v.goodname2, "-" + part[items.name].trimmed())
                            .set(opitem_v.tradeqty2, quantity)
                            .set(opitem_v.pmemo, choice)
                            .set(opitem_v.goodno, part[items.goodno]);
                        parts.push_back(line);
                    }
                }
            }
        }
        const bool chosen = !memos.lcSmemo.trimmed().isEmpty() || !memos.lcOmemo.trimmed().isEmpty() ||
                            !memos.lcPmemo.trimmed().isEmpty();
        // Goods that offer a size, seasoning or set meal need either a choice or a confirmed
        // window. Confirming without picking anything still sells them; otherwise the touch ends
        // here, before any line is appended.
        if (!chosen && (flags[lines.sizeqty] != 0 || seasonings != 0 || flags[lines.pakmark] != 0) && !memos.lRet) {
            host.order.goLast();
            host.xbrowse1.focus(1);
            return false;
        }
        // The menu line's cost takes precedence over the master's, which stands only for goods the
        // menu does not list.
        if (goodsLine)
            cost = flags[lines.cost];
        const int notdis = setting('3', 381, '1') ? flags[lines.notdis] : 0;

        const int mainKey = host.order.drawKey();
        const int group = host.order.drawGroup();
        // Parts share the main line's group, which ties the set together. Their line numbers wait
        // until the promotions have run, since add-ons take numbers first.
        for (db::Row& part : parts)
            part.set(opitem_v.bpkno, group)
                .set(opitem_v.tsmno, menuKey)
                .set(opitem_v.tskno, button.ptskno)
                .set(opitem_v.tsgno, button.ptsgno)
                .set(opitem_v.notdis, flags[lines.notdis])
                .set(opitem_v.nosmark, flags[lines.nosmark]);
        // Must be read before the main line is appended, as the main line and everything after it
        // are numbered from this value.
        const Decimal base = lastLineNumber(host.order);
        QString remark = memos.lcSmemon.trimmed();
        // Size and seasoning are joined with a slash: "L" and "less ice" give "L/less ice".
        if (!memos.lcOmemon.trimmed().isEmpty())
            remark += "/" + memos.lcOmemon.trimmed();
        db::Row main(opitem_v);
        main.set(opitem_v.line_no, base + 1)
            .set(opitem_v.pkno, mainKey)
            .set(opitem_v.bpkno, group)
            .set(opitem_v.goodno, goodno)
            .set(opitem_v.goodname2, button.pgoodname)
            .set(opitem_v.tradeqty, 1)
            .set(opitem_v.saleprice2, basePrice)
            .set(opitem_v.saleprice, basePrice + memos.lnOaddprice + memos.lnPaddprice)
            .set(opitem_v.cost, cost)
            .set(opitem_v.smemo, memos.lcSmemo)
            .set(opitem_v.sizerem, memos.lcSmemon)
            .set(opitem_v.omemo, memos.lcOmemo)
            .set(opitem_v.orem, memos.lcOmemon)
            .set(opitem_v.oaddpri, memos.lnOaddprice)
            .set(opitem_v.pmemo, memos.lcPmemo)
            .set(opitem_v.pgrem, memos.lcPmemon)
            .set(opitem_v.paddpri, memos.lnPaddprice)
            .set(opitem_v.rem, remark)
            .set(opitem_v.tsmno, menuKey)
            .set(opitem_v.tskno, button.ptskno)
            .set(opitem_v.tsgno, button.ptsgno)
            .set(opitem_v.notdis, notdis)
            .set(opitem_v.nosmark, flags[lines.nosmark]);
        // The customer's rate is a percentage of the full price, add-ons included: 50 plus 10 at
        // 90 gives 54. A rate of zero means no discount, not a free item. `saleprice2` keeps the
        // undiscounted price, which is where a promotion starts from. Goods marked as not
        // discountable are left out.
        if (setting('8', 317, '1') && notdis == 0) {
            const CustomerMaster& ctm = menu::ctm(host.psqlquery);
            const Decimal rate = host.data.lookUp(ctm.discrate, ctm.ctmno, key(host.order.header[outp_v.ctmno], 10));
            if (!rate.isZero())
                main.set(opitem_v.saleprice,
                         (main[opitem_v.saleprice] * rate * Decimal::fromUnits(1, 2)).rounded(places().price));
        }
        // Has to come before `runPromotions`, which looks the line up by its key and includes it
        // in the counted quantity.
        host.order.append(main);
        if (secondScreenLines() && host.second)
            host.second->append(secondScreenFields(main, true, button.pgoodname));

        PromotionTouch promotion{.menuKey = menuKey,
                                 .goodsKey = button.ptsgno,
                                 .group = group,
                                 .mainKey = mainKey,
                                 .seasoningAddOn = memos.lnOaddprice,
                                 .setMealAddOn = memos.lnPaddprice,
                                 .sizeName = memos.lcSmemon,
                                 .running = base};
        const PromotionRefusal refused = runPromotions(host, promotion);
        if (refused != PromotionRefusal::None) {
            rt::msgbox(refused == PromotionRefusal::TimedSale ? "S此商品為限時銷售" : "S此商品為限時促銷");
            // The parts are not in the order yet, so taking out the main line is enough to undo
            // the set.
            if (host.order.goToKey(mainKey))
                host.order.removeCurrent();
            host.order.goLast();
        } else {
            Decimal running = promotion.running + 1;
            // Without add-ons the parts follow straight after the main line: with a base of 4, the
            // main line is 5 and the first part 6.
            if (promotion.addOns == 0)
                running = base + 1;
            for (db::Row& part : parts) {
                running += 1;
                part.set(opitem_v.line_no, running);
                if (secondScreenLines()) {
                    // The second screen's row needs the key at once. Without that screen the part
                    // stays at 0 here and gets its key in the loop below.
                    part.set(opitem_v.pkno, host.order.drawKey());
                    if (host.second) {
                        SecondScreen::Fields whole;
                        for (const db::ColumnRef column : opitem_v.columns())
                            whole.emplace_back(column.get().name(), part.value(column));
                        host.second->append(whole);
                    }
                }
                host.order.append(part);
            }
            // `count` takes in every line, `items` only goods the guest would count. A single set
            // meal with two parts gives a count of 3 and 1 item. Discounts, deleted lines, the
            // service fee and the "-" parts are left out of `items`.
            int count = 0;
            Decimal items;
            for (int i = 0; i < host.order.size(); ++i) {
                db::Row& line = host.order.line(i);
                if (line[opitem_v.pkno] == 0)
                    line.set(opitem_v.pkno, host.order.drawKey());
                ++count;
                const QString kind = line[opitem_v.okind].trimmed();
                const QString lineName = line[opitem_v.goodname2].trimmed();
                if (kind != "折" && kind != "刪" && lineName != "服務費" && !lineName.startsWith(u'-'))
                    items += line[opitem_v.tradeqty].rounded(0);
            }
            host.boxes.stextbox1 = button.pgoodname;
            host.boxes.stextbox10 = 1;
            host.boxes.stextbox8 = count;
            host.boxes.stextbox5 = items.rounded(0);
        }
        const Decimal rate = setting('4', 235, '!') ? host.order.header[outp_v.taxrate] : Decimal(5);
        // Runs after a refusal too, because the order has changed either way.
        writeTotals(host, rate, "折", "三聯");
        bool keypad = false;
        // Moves to the first line of this touch's group, so that the keypad opens on the goods
        // just added. After a refusal the group has no line, and the view goes to the end instead.
        // On a mobile host the line is selected but no keypad opens.
        if (flags[lines.kbmark] == 1) {
            for (int i = 0; i < host.order.size(); ++i)
                if (host.order.line(i)[opitem_v.bpkno] == group) {
                    host.order.goTo(i);
                    keypad = true;
                    break;
                }
        }
        if (keypad) {
            if (!host.mobile && host.windows)
                host.windows->quantityKeypad();
        } else {
            host.order.goLast();
            host.xbrowse1.refresh();
            host.xbrowse1.focus(1);
        }
        const Decimal total = host.boxes.stextbox3;
        // A refused first item leaves the order empty, and there is then no current line to show.
        if (!host.order.pastEnd()) {
            const db::Row line = host.order.currentLine();
            if (setting('3', 91, '2'))
                secondScreenSummary(host, line, total, host.boxes.stextbox8);
            else
                poleForGoodsButton(host, shown(line, total));
        }
        host.xbrowse1.focus(2);
        ++host.xbrowse1.pactiverow;
        host.refresh();
        return true;
    } catch (const db::Failure&) {
        channelFailed("S無法建立通道,請重新進入系統");
        return false;
    }
}

} // namespace touch
