/*
 * Draws and serves a map whose area is stored as one row, with a group of columns for each table
 * slot. `touchSimpleTable` chooses by `pcmdtype` between opening an order, collecting tables in
 * `ppklist` and a move made of two touches. What is shown lives in the `TableState` entries of
 * `tablectn`, which `drawSimpleArea` rebuilds and `display` fills from the stored row. A touch
 * that runs a command stops `timer1`, and the command starts it again when it ends. Reads that
 * fail inside a command travel as `ReadFailed` up to `touchSimpleTable`, which reports them.
 */
#include "touch/ordering/common.h"
#include "touch/tablemap/commands.h"

#include "runtime/messages.h"

namespace touch {

namespace {

using commands::endCommand;
using commands::ReadFailed;

const AreaTables& areaTables(const TableMapHost& host) {
    return tablemap::areatablesShape(host.data, host.psqlquery);
}

QString said(const QString& chinese, const QString& english) {
    return englishMode() ? english : chinese;
}

QString diningWord() {
    return said("用餐中", "Dine In");
}

std::optional<db::Row> areaRow(TableMapHost& host, const QString& area) {
    const AreaTables& t = areaTables(host);
    try {
        return host.data.first(db::from(t).where(t.areano == key(area, 10)));
    } catch (const db::Failure&) {
        throw ReadFailed{};
    }
}

bool written(TableMapHost& host, const std::function<void(db::Transaction&)>& writes, bool* overtaken = nullptr) {
    return commands::written(
        host, writes, said("W通道無法建立,請重新進入", "WConnection can not be established, please re-enter the"),
        overtaken);
}

/// The slot's state, seating time, guests, colour and time bar from its area's row.
void display(TableMapHost& host, TableState& state, const db::Row& row, int n) {
    const AreaTables& t = areaTables(host);
    const AreaTables::Slot slot = t.slot(n);
    // The merge column is optional in a slot; without it the table counts as unmerged, which the
    // colour below and `order` both go by.
    state.pbtrem = slot.btrem ? row[*slot.btrem].trimmed() : QString();
    const QString seated = row[slot.ttime].trimmed();
    state.pnowcond = state.tbnowcond = seated.isEmpty() ? QString() : diningWord();
    state.tbintime = seated;
    state.tbinpno = QString::number(row[slot.tmqty]) + "人";
    if (!row[slot.tamo].isZero())
        state.tbinpno += "$" + row[slot.tamo].rounded(places().amount).toString(places().amount);
    // A seating time is what makes a slot occupied. An occupied slot takes the use colour, or the
    // merge colour when `pbtrem` names a table; a free one takes its own colour if that is above
    // 0, else the empty colour.
    if (!seated.isEmpty())
        state.shapeColor = state.pbtrem.isEmpty() ? host.colours._xusecolor : host.colours._xcombcolor;
    else
        state.shapeColor = row[slot.tabcolor] > 0 ? row[slot.tabcolor] : host.colours._xemptycolor;
    // The dining time is the divisor below, so a slot whose area has none gets no bar.
    if (!seated.isEmpty() && row[t.usetime] > 0) {
        QDateTime since(host.clock().date(), QTime::fromString(seated, "HH:mm"));
        // Only the time of day is stored. One later than now must be from yesterday: seated at
        // 23:50 and read at 00:20, it gives 30 minutes.
        if (since > host.clock())
            since = since.addDays(-1);
        // Of a dining time of 90 minutes, 30 are 0.3333, so a button 116 wide gets a bar of about
        // 38.7. `state.place` must therefore be set before `display` is called.
        const Decimal part = (Decimal(since.secsTo(host.clock()) / 60) / Decimal(row[t.usetime])).truncated(4);
        state.timebar = (part < 0 ? -part : part).toDouble() * state.place.width();
    }
}

void order(TableMapHost& host, TableState& state) {
    const AreaTables& t = areaTables(host);
    // Drops a remembered move source, so that a later move starts again with its first touch.
    host.poldpkno = 0;
    const QString number = state.pnowtableno.trimmed();
    QString area = host.pnowareano;
    int n = state.ppkno;
    std::optional<db::Row> row;
    // `pbtrem` names the master of a merge, and its first character is the master's area. The
    // touched table's number is then looked for among that area's slots, because its key on this
    // map need not be its slot there. `n` stays 0 when no slot holds the number.
    if (!state.pbtrem.trimmed().isEmpty()) {
        area = state.pbtrem.trimmed().left(1);
        row = areaRow(host, area);
        n = 0;
        for (int each = 1; row && each <= AreaTables::slotCount && n == 0; ++each)
            if ((*row)[t.slot(each).tabno].trimmed() == number)
                n = each;
    }
    if (!setting('0', 186, '!') && host.psqlquery && n > 0) {
        const QString id = host.remoteDesktop ? host.accountName : host.terminalName;
        row = areaRow(host, area);
        const AreaTables::Slot slot = t.slot(n);
        const QString mark = row ? (*row)[slot.opuser].trimmed() : QString();
        // An empty mark, or one this terminal or account set itself, does not stop the order.
        if (!mark.isEmpty() && mark != id) {
            rt::msgbox("S 目前此桌" + mark + "已在點餐中");
            host.timer1 = true;
            return;
        }
        // The check above can be outrun by another terminal, so the update repeats it in its
        // condition. The count of rows changed tells whether this terminal got the mark; with 0
        // the row is read again to name the holder.
        int marked = 0;
        written(host, [&](db::Transaction& writing) {
            marked = writing.updateAll(t, t.areano == key(area, 10) && (slot.opuser == "" || slot.opuser == id),
                                       [&](db::Row& each) { each.set(slot.opuser, id); });
        });
        if (row && marked == 0) {
            rt::msgbox("S 目前此桌" + (*areaRow(host, area))[slot.opuser].trimmed() + "已在點餐中");
            host.timer1 = true;
            return;
        }
    }
    const QString time = host.clock().toString("HH:mm");
    // An order on a merged table is opened on its master: touching A5 with `pbtrem` A3 passes A3
    // and area A to the form. A table that names itself is its own master and passes its own
    // number.
    const bool onMaster = !state.pbtrem.trimmed().isEmpty() && state.pbtrem.trimmed() != number;
    if (host.windows)
        host.windows->output4(5, 1, onMaster ? state.pbtrem.trimmed() : number, time,
                              onMaster ? state.pbtrem.trimmed().left(1) : host.pnowareano, host._xnowuser,
                              host.paddmode);
    // The add mode holds for one order; it has been handed to the form by now.
    host.paddmode = false;
    // A merged table whose number no slot of its master's area holds has nothing to show.
    if (n > 0)
        if (const auto shown = areaRow(host, area))
            display(host, state, *shown, n);
    host.timer1 = true;
}

void move(TableMapHost& host, TableState& state) {
    const AreaTables& t = areaTables(host);
    const Toutp& orders = tablemap::toutp(host.psqlquery);
    const QString condition = state.pnowcond.trimmed();
    const QString number = state.pnowtableno.trimmed();
    // `poldpkno` tells the two touches apart: 0 means no source yet, so this table is to become
    // the source. It may be free by its state or dining, and `takeSource` then insists on an open
    // order.
    if (host.poldpkno == 0) {
        if (!condition.isEmpty() && condition != diningWord()) {
            rt::msgbox(
                said("W本桌" + condition + ",無法執行換桌作業!", "WThe table" + condition + ",can not change table!"));
            return endCommand(host);
        }
        commands::takeSource(host, state,
                             said("W本桌無點餐資料,不須執行換桌作業!",
                                  "WThis table without order item,not required to perform change table!"));
        return;
    }
    // From here on the touched table is the target, which must show no state at all.
    if (!condition.isEmpty()) {
        rt::msgbox(said("W本桌不是空桌,無法執行換桌作業,請重新點選",
                        "WThis table not empty table,can not perform,please choice another"));
        return endCommand(host);
    }
    if (rt::msgbox(said("Y確定換桌至" + number + "?", "YChange table to " + number + "?")) == rt::Answer::Yes) {
        // The area of a table is the first character of its number, so A3 lies in area A. Its slot
        // is the key its button had on the map.
        const QString sourceArea = host.poldtableno.trimmed().left(1);
        const QString targetArea = number.left(1);
        const int from = host.poldpkno;
        const int to = state.ppkno;
        const AreaTables::Slot was = t.slot(from);
        const AreaTables::Slot goes = t.slot(to);
        bool overtaken = false;
        const bool moved = written(
            host,
            [&](db::Transaction& writing) {
                // Only while what the map showed before the question still holds as stored: the order at its table,
                // and nobody seated at the target.
                const auto order = host.data.first(db::from(orders).where(orders.tradeno == host.poldtradeno));
                if (!order || (*order)[orders.deskno].trimmed() != host.poldtableno.trimmed())
                    throw commands::Overtaken{
                        said("W本桌無點餐資料,不須執行換桌作業!",
                             "WThis table without order item,not required to perform change table!")};
                const auto target = host.data.first(db::from(t).where(t.areano == key(targetArea, 10)));
                if (target && !(*target)[goes.ttime].trimmed().isEmpty())
                    throw commands::Overtaken{
                        said("W本桌不是空桌,無法執行換桌作業,請重新點選",
                             "WThis table not empty table,can not perform,please choice another")};
                writing.updateAll(orders, orders.tradeno == host.poldtradeno,
                                  [&](db::Row& each) { each.set(orders.deskno, number); });
                const auto source = host.data.first(db::from(t).where(t.areano == key(sourceArea, 10)));
                // With no row for the source's area there is no seating to carry over. Returning
                // normally still commits the order's new table number.
                if (!source)
                    return;
                // The seating is copied out before the source slot is cleared, since the target
                // slot is filled from it afterwards. Both slots may lie in the same area row.
                const QString seated = (*source)[was.ttime];
                const int guests = (*source)[was.tmqty];
                const Decimal amount = (*source)[was.tamo];
                writing.updateAll(t, t.areano == key(sourceArea, 10),
                                  [&](db::Row& each) { each.set(was.ttime, "").set(was.tmqty, 0).set(was.tamo, 0); });
                writing.updateAll(t, t.areano == key(targetArea, 10), [&](db::Row& each) {
                    each.set(goes.ttime, seated).set(goes.tmqty, guests).set(goes.tamo, amount);
                });
            },
            &overtaken);
        if (overtaken) {
            // `drawSimpleArea` empties `tablectn`, so `state` refers to nothing after this call.
            // The code below works with the host and with copies.
            commands::reading([&] { drawSimpleArea(host); });
        }
        if (moved) {
            rt::msgbox(said("S換桌完成!", "SIn other tables to complete!"));
            if (from != 0 && !number.isEmpty() && !host.poldtableno.trimmed().isEmpty())
                if (auto source = host.tablectn.find(from); source != host.tablectn.end()) {
                    source->second.borderColor = source->second.borderWidth = 0;
                    source->second.timebar = 0;
                    source->second.pnowcond.clear();
                }
        }
    }
    commands::forgetSource(host);
}

} // namespace

void touchSimpleTable(TableMapHost& host, int slot) {
    const auto button = host.tablectn.find(slot);
    if (button == host.tablectn.end())
        return;
    TableState& state = button->second;
    // A paid table accepts just command 1, which collects it in the list; any other touch is
    // refused before the timer is stopped.
    if (state.tbnowcond.trimmed() == "已結帳" && host.pcmdtype != 1) {
        rt::msgbox("S  請先清桌後,再行點餐!");
        return;
    }
    try {
        // In layout mode a touch selects the table and runs no command. While a resize or a move
        // of the layout is on, the selection must stay put. The red border passes from the table
        // in `pprepkno` to this one.
        if (state.prunmode >= 1) {
            if (host.ptablesize || host.ptablemove)
                return;
            if (auto before = host.tablectn.find(host.pprepkno); before != host.tablectn.end())
                before->second.borderColor = before->second.borderWidth = 0;
            commands::border(state, commands::red, 2);
            host.pprepkno = state.ppkno;
        } else {
            // `order` and `endCommand` start the timer again. It stays stopped while tables are
            // being collected and between the two touches of a move.
            host.timer1 = false;
            if (host.pcmdtype == 0) {
                order(host, state);
            } else if (host.pcmdtype == 1) {
                commands::border(state, commands::blue, 3);
                // Commas around both the list and the key make whole keys match: with ",1,12" the
                // key 2 is not found, though the text contains a 2.
                if (("," + host.ppklist + ",").contains("," + QString::number(state.ppkno) + ","))
                    rt::msgbox(said("W本桌已選入,不必重覆選取",
                                    "WThis table has been selected,do not have to repeat the selected"));
                else
                    host.ppklist += "," + QString::number(state.ppkno);
            } else if (host.pcmdtype == 3) {
                move(host, state);
            }
        }
    } catch (const ReadFailed&) {
        channelFailed();
    }
    host.refresh();
}

void touchSimpleTableFrame(TableMapHost& host, int slot) {
    const auto button = host.tablectn.find(slot);
    if (button == host.tablectn.end())
        return;
    TableState& state = button->second;
    state.tbnowcondColor = state.tbnowcond.trimmed() == "已結帳" ? 0x00FF00 : 0;
    host.refresh();
}

// Throws `db::Failure` as it comes, so callers inside a touch wrap it in `reading`. The buttons
// are cleared before the read, and an area without a row leaves the map empty.
void drawSimpleArea(TableMapHost& host) {
    const AreaTables& t = areaTables(host);
    host.tablectn.clear();
    const auto row = host.data.first(db::from(t).where(t.areano == key(host.pnowareano, 10)));
    if (!row)
        return;
    for (int n = 1; n <= AreaTables::slotCount; ++n) {
        const QString number = (*row)[t.slot(n).tabno].trimmed();
        // A slot without a table number gets no button, so touches on it find nothing in
        // `tablectn`.
        if (number.isEmpty())
            continue;
        TableState state;
        state.ppkno = n;
        state.pnowtableno = state.tbname = number;
        const int column = (n - 1) % 4;
        const int line = (n - 1) / 4;
        state.place = QRectF(20 + column * 130, 20 + line * 110, 116, 96);
        state.curvature = 40;
        display(host, state, *row, n);
        host.tablectn[n] = state;
    }
}

} // namespace touch
