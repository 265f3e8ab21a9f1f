/*
 * Draws and serves a map on which each table is a row of the table file, found by its key or its
 * number within the current area. `touchTable` chooses the command by `pcmdtype`: order, clear,
 * merge, move, or split and its undo. Move, split and undo check the table first, then check the
 * stored rows again inside the transaction and throw `Overtaken` if they have changed, after which
 * the map is redrawn. Commands of several touches keep their progress in the host, in `ppklist`,
 * `paddtableno` and the remembered move source. `ReadFailed` ends a touch from any depth and is
 * reported in `touchTable`.
 */
#include "touch/tablemap/table_button.h"

#include "touch/ordering/common.h"
#include "touch/tablemap/commands.h"

#include "runtime/messages.h"

#include <QScopeGuard>

namespace touch {

namespace {

const QString reserved = "保留中";
const QString dining = "用餐中";
const QString waiting = "待結帳";
const QString paid = "已結帳";

using commands::endCommand;
using commands::ReadFailed;
using commands::written;

const Tstable& tables(const TableMapHost& host) {
    return tablemap::tstableShape(host.data, host.psqlquery);
}

// Gives the stored row of a table number in the current area, or nothing when the table is gone. A
// failed read is kept apart from a table not found by throwing `ReadFailed`.
std::optional<db::Row> rowByNumber(TableMapHost& host, const QString& number) {
    const Tstable& t = tables(host);
    try {
        return host.data.first(db::from(t).where(t.tableno == key(number, 20) && t.areano == key(host.pnowareano, 10)));
    } catch (const db::Failure&) {
        throw ReadFailed{};
    }
}

std::optional<db::Row> rowByKey(TableMapHost& host, int pkno) {
    const Tstable& t = tables(host);
    try {
        return host.data.first(db::from(t).where(t.areano == key(host.pnowareano, 10) && t.pkno == pkno));
    } catch (const db::Failure&) {
        throw ReadFailed{};
    }
}

/// The name under which a terminal is present at a table while it has the table open for ordering, so that a mark
/// whose terminal no longer runs can be told from one whose terminal does.
QString orderingPresence(const TableMapHost& host, const QString& number) {
    // The number is trimmed so that a name built from a stored row and one built from a button
    // come out equal; otherwise `heldForOrdering` would miss a terminal that `order` announced.
    return "ordering " + tables(host).name() + " " + host.pnowareano.trimmed() + "/" + number.trimmed();
}

/// Another terminal has the table open for ordering now: its mark is up and the terminal that set it still runs.
bool heldForOrdering(TableMapHost& host, const db::Row& row) {
    const Tstable& t = tables(host);
    // The presence is asked for only when the mark is up. The question goes to the database and
    // can fail, so callers outside a transaction wrap it in `reading`.
    return row[t.opmark] == 1 && db::NamedPresence::isHeld(host.data, orderingPresence(host, row[t.tableno]));
}

/// After a command found the tables changed: the map shows them as they are stored now.
void redrawArea(TableMapHost& host) {
    // `drawArea` clears `tablectn`, so a `TableState` reference taken before this call must not be
    // used after it.
    commands::reading([&] { drawArea(host); });
}

QString inUse(const Tstable& t, const db::Row& row) {
    return "S 目前此桌" + row[t.opuser].trimmed() + "已在點餐中";
}

// A table waiting for payment shares the dining colour. The table's own colour shows just when
// none of the four states applies, and a value of 0 or less gives way to the empty colour.
int stateColour(const TableMapHost& host, const QString& state, int own) {
    if (state == reserved)
        return host.colours._xsavecolor;
    if (state == dining || state == waiting)
        return host.colours._xusecolor;
    if (state == paid)
        return host.colours._xpaycolor;
    return own > 0 ? own : host.colours._xemptycolor;
}

QString guestsText(const db::Row& row, const Tstable& t) {
    const Decimal amount = row[t.Tamount];
    const Decimal service = rt::Setting{'7', 258, 5}.decimal();
    Decimal shownAmount = amount;
    // The service setting is a percentage added to what is still to be paid: with 10, an amount of
    // 500 shows as 550. A paid table shows its amount as stored.
    if (row[t.nowcond].trimmed() != paid && !service.isZero())
        shownAmount = (amount * (Decimal(1) + service * Decimal::fromUnits(1, 2))).rounded(places().amount);
    QString text = QString::number(row[t.inpeople]) + "人";
    // The amount follows the guest count only where the setting asks for it and there is one, as
    // in "4人$550".
    if (setting('7', 340, '1') && !amount.isZero())
        text += "$" + shownAmount.rounded(places().amount).toString(places().amount);
    return text;
}

/// The part of the dining time used, and the lights it lights.
struct TimeUsed {
    Decimal part;
    bool first = false;
    bool second = false;
};
TimeUsed timeUsed(const TableMapHost& host, const QString& seated, int usetime) {
    const QDateTime now = host.clock();
    const QTime at = QTime::fromString(seated.trimmed(), "HH:mm");
    // A seating time that cannot be read counts as midnight, so the calculation still has a valid
    // start.
    QDateTime since(now.date(), at.isValid() ? at : QTime(0, 0));
    if (since > now)
        since = since.addDays(-1); // seated before midnight
    const qint64 minutes = since.secsTo(now) / 60;
    TimeUsed used;
    // `usetime` is the divisor and must be above 0, which the callers check. 50 minutes of 60 give
    // 0.8333.
    used.part = (Decimal(minutes) / Decimal(usetime)).truncated(4);
    if (used.part < 0)
        used.part = -used.part;
    const int first = settingText('8', 358, 2).trimmed().toInt();
    const int second = settingText('8', 360, 2).trimmed().toInt();
    // The first light has a default limit of 0.8 when its setting is empty or 0; the second is off
    // in that case. A setting of 90 means 0.90. The limit itself does not light: 48 minutes of 60
    // are exactly 0.8 and stay dark, 49 light it.
    used.first = used.part > (first == 0 ? Decimal::fromUnits(8, 1) : Decimal::fromUnits(first, 2));
    used.second = second != 0 && used.part > Decimal::fromUnits(second, 2);
    return used;
}

void showTime(const TableMapHost& /*host*/, TableState& state, const TimeUsed& used) {
    // The bar is a share of the button's width, so `state.place` must be set first.
    state.timebar = used.part.toDouble() * state.place.width();
    state.notelight = used.first;
    state.notelight2 = used.second;
}

/// The table state display of one button, and the merge propagation of a merged table.
void stateDisplay(TableMapHost& host, TableState& state) {
    const Tstable& t = tables(host);
    const auto row = rowByNumber(host, state.pnowtableno.trimmed());
    if (!row)
        return;
    const QString condition = (*row)[t.nowcond].trimmed();
    state.pnowcond = state.tbnowcond = condition;
    state.tbintime = (*row)[t.intime].trimmed();
    state.tbinpno = guestsText(*row, t);
    if ((*row)[t.prncond] == 1)
        state.prnlight = true;
    state.shapeColor = stateColour(host, condition, (*row)[t.tbcolor]);
    // Without a seating time there is no time to show, and nothing is passed on to merged tables.
    if ((*row)[t.intime].trimmed().isEmpty())
        return;
    TimeUsed used;
    if ((*row)[t.usetime] > 0) {
        used = timeUsed(host, (*row)[t.intime], (*row)[t.usetime]);
        showTime(host, state, used);
    }
    state.prnlight = (*row)[t.prncond] == 1;
    // Merged tables carry 1 here, while the tables of a split carry 2. The tables merged into this
    // one are those whose `btableno` holds its number.
    if ((*row)[t.tablebind] != 1)
        return;
    const QString number = (*row)[t.tableno];
    const db::Condition merged = t.areano == key(host.pnowareano, 10) && t.btableno == number;
    written(host, [&](db::Transaction& writing) {
        // The master's state as it is stored now, which another terminal may have changed since it was read.
        const auto master =
            host.data.first(db::from(t).where(t.tableno == number && t.areano == key(host.pnowareano, 10)));
        // If the merge has been undone meanwhile, nothing is written, so a table that is on its
        // own again does not receive this one's state.
        if (!master || (*master)[t.tablebind] != 1)
            return;
        writing.updateAll(t, merged, [&](db::Row& each) {
            each.set(t.nowcond, (*master)[t.nowcond])
                .set(t.Tamount, (*master)[t.Tamount])
                .set(t.prncond, (*master)[t.prncond])
                .set(t.intime, (*master)[t.intime])
                .set(t.inpeople, (*master)[t.inpeople]);
        });
    });
    db::Rows rows;
    try {
        // The merged tables are read back after the write, and their buttons follow what is
        // stored, whether or not the update went through.
        rows = host.data.rows(db::from(t).where(merged));
    } catch (const db::Failure&) {
        throw ReadFailed{};
    }
    for (const db::Row& each : rows) {
        const auto button = host.tablectn.find(each[t.pkno]);
        // A stored table without a button on the map is passed over.
        if (button == host.tablectn.end())
            continue;
        TableState& other = button->second;
        other.pnowcond = other.tbnowcond = each[t.nowcond].trimmed();
        other.tbintime = each[t.intime].trimmed();
        other.tbinpno = guestsText(each, t);
        if (each[t.prncond] == 1)
            other.prnlight = true;
        // The state is shared with the master, but the fallback colour is the table's own.
        other.shapeColor = stateColour(host, other.pnowcond, each[t.tbcolor]);
        other.timebar = (*row)[t.usetime] > 0 ? state.timebar : 0; // without a dining time the bar counts as 0
        other.notelight = used.first;
        other.notelight2 = used.second;
    }
}

// This is the name written into `opuser`. A mark bearing it counts as this terminal's own, so it
// must stay the same between setting the mark and taking it off.
QString terminalId(const TableMapHost& host) {
    return setting('0', 96, '!') ? host.terminalName : host.runId;
}

// Passes through its checks in order: reservation, staff, another terminal's mark, checkout lock,
// presence, own mark. After the reservation a refusal clears `allowed` instead of returning, so
// that the button is still refreshed from the stored row and the timer started again at the end.
void order(TableMapHost& host, TableState& state) {
    const Tstable& t = tables(host);
    host.poldpkno = 0;
    if (state.pnowcond.trimmed() == reserved) {
        rt::msgbox("W本桌保留中,無法執行點餐作業!");
        host.timer1 = true;
        return;
    }
    Verification staff;
    // One setting makes staff identify themselves at each order; the number otherwise comes from
    // the user who is logged on. Either way an empty number refuses the order, which also covers a
    // host without windows to ask in.
    if (setting('8', 369, '0')) {
        if (host.windows)
            staff = host.windows->verify(setting('7', 323, '0') ? "class2" : "class3");
    } else {
        const Psusermark& users = tablemap::psusermark(host.psqlquery);
        try {
            staff.cUserno = host.data.lookUp(users.salesno, users.logno, host._xnowuser);
        } catch (const db::Failure&) {
            throw ReadFailed{};
        }
    }
    bool allowed = true;
    if (staff.cUserno.trimmed().isEmpty()) {
        rt::msgbox("S 請輸入正確的資訊");
        allowed = false;
    }
    const QString id = terminalId(host);
    const QString number = state.pnowtableno.trimmed();
    const db::Condition thisTable = t.tableno == key(number, 20) && t.areano == key(host.pnowareano, 10);
    const auto row = rowByNumber(host, number);
    const int opmark = row ? (*row)[t.opmark] : 0;
    const QString presence = orderingPresence(host, number);
    // First it says that the mark has to be put up; after the update it says that this touch did
    // so and must take it down. A mark that already bears this terminal's id leaves it false, so
    // that mark is neither rewritten nor removed here.
    bool setMark = false;
    std::optional<QString> stale; // the mark of a terminal that no longer runs, which this one takes over
    // A row is sure to exist here, because `opmark` is 0 without one. The mark alone does not
    // refuse the order: only a holder that is still present does.
    if (opmark == 1 && (*row)[t.opuser].trimmed() != id) {
        if (commands::reading([&] { return db::NamedPresence::isHeld(host.data, presence); })) {
            rt::msgbox(inUse(t, *row));
            allowed = false;
        } else {
            stale = (*row)[t.opuser];
            setMark = true;
        }
    } else if (opmark != 1) {
        setMark = true;
    }
    if (host.psqlquery && allowed) {
        // A table without the lock field is never locked, and cannot be.
        const TstableLock& lock = tablemap::tstable(host.psqlquery);
        // The two shapes are compared by address: the lock field may be used only if the table
        // file in use is the shape that has it.
        const bool lockable = &t == &lock;
        const bool locked = row && lockable && (*row)[lock.paylock] == 1;
        if (host.stextbox1.trimmed() == "鎖定處理") {
            const bool toggled = written(host, [&](db::Transaction& writing) {
                if (!lockable)
                    throw db::Failure("the table file has no checkout lock");
                writing.updateAll(lock, thisTable, [&](db::Row& each) { each.set(lock.paylock, locked ? 0 : 1); });
            });
            if (toggled && locked)
                rt::msgbox("S " + number + "用餐結帳鎖定已解鎖,目前可再加點餐!");
            else if (toggled)
                rt::msgbox("S " + number + "用餐結帳鎖定,目前無法再加點餐!");
            // The lock request toggles. Unlocking lets this touch go on to the order, while
            // locking, or a failed write, ends it. The request text is cleared in each case, so
            // that the next touch is a plain order.
            allowed = toggled && locked;
            host.paddlock = false;
            host.stextbox1.clear();
        } else if (locked) {
            rt::msgbox("S " + number + "目前此桌用餐結帳鎖定,無法加點餐!");
            host.paddlock = false;
            allowed = false;
        }
    }
    // Present at the table from before its mark goes up until after it comes off, however this terminal ends.
    std::optional<db::NamedPresence> present;
    if (allowed) {
        try {
            // Presence has to come before the mark. A terminal that saw the mark without it would
            // take the mark for a leftover and claim the table.
            present.emplace(host.data, presence);
        } catch (const db::Failure&) {
            rt::msgbox("W通道無法建立,請重新進入");
            allowed = false;
        }
    }
    if (allowed) {
        if (!staff.cSchno.trimmed().isEmpty())
            host._xschno = staff.cSchno;
        if (setMark) {
            // One conditional update: of two terminals that touch at once, only one finds the mark down, or the
            // mark of the terminal that no longer runs.
            const db::Condition free = stale ? (t.opmark != 1 || t.opuser == *stale) : t.opmark != 1;
            int marked = 0;
            allowed = written(host, [&](db::Transaction& writing) {
                marked = writing.updateAll(t, thisTable && free,
                                           [&](db::Row& each) { each.set(t.opmark, 1).set(t.opuser, id); });
            });
            // No row changed means that another terminal was quicker, and the row is read again to
            // name it. A table without a stored row has nothing to mark, and its order goes on.
            if (allowed && marked == 0 && row) {
                const auto now = rowByNumber(host, number);
                rt::msgbox("S 目前此桌" + (now ? (*now)[t.opuser].trimmed() : QString()) + "已在點餐中");
                allowed = false;
            }
            setMark = allowed && marked > 0;
        }
    }
    // A refused touch gives up its presence here, before the display work below, so that it does
    // not look like an open order to other terminals.
    if (!allowed)
        present.reset();
    if (allowed) {
        // The mark comes off however the ordering form ends.
        const auto clearMark = qScopeGuard([&] {
            if (setMark)
                written(host, [&](db::Transaction& writing) {
                    // The id in the condition spares a mark that belongs to another terminal by
                    // now. The guard's block closes before `present` is destroyed, so the mark
                    // comes down while this terminal is still present.
                    writing.updateAll(t, thisTable && t.opuser == id,
                                      [&](db::Row& each) { each.set(t.opmark, 0).set(t.opuser, ""); });
                });
        });
        const QString time = host.clock().toString("HH:mm");
        if (host.windows)
            host.windows->output4(5, 1, number, time, host.pnowareano, staff.cUserno, host.paddmode);
    }
    if (allowed) {
        host.paddmode = false;
        if (setting('3', 91, '2') && host.second)
            host.second->start(host.secondProgram);
    }
    // The button is read afresh, since the ordering form may have changed the table's state,
    // guests and amount. It also runs after a refusal.
    stateDisplay(host, state);
    host.timer1 = true;
}

bool inList(const QString& list, int pkno) {
    // Enclosing the list and the key in commas compares whole keys: 5 is not found in ",3,15", but
    // 15 is.
    return ("," + list + ",").contains("," + QString::number(pkno) + ",");
}

void blueBorder(TableState& state) {
    commands::border(state, commands::blue, 3);
}

// Collects tables for clearing and writes nothing itself. A merged table brings along the tables
// merged into it, so that the group ends up in the list as a whole.
void clear(TableMapHost& host, TableState& state) {
    const Tstable& t = tables(host);
    blueBorder(state);
    if (inList(host.ppklist, state.ppkno)) {
        rt::msgbox("W本桌已選入,不必重覆選取");
        return;
    }
    host.ppklist += "," + QString::number(state.ppkno);
    if (state.ptablebind != 1)
        return;
    const QString number = state.pnowtableno.trimmed();
    db::Rows group;
    try {
        group = host.data.rows(db::from(t).where(t.areano == key(host.pnowareano, 10) && t.tablebind == 1 &&
                                                 (t.btableno == number || t.tableno == number)));
    } catch (const db::Failure&) {
        throw ReadFailed{};
    }
    for (const db::Row& row : group) {
        // The touched table is part of the group as well and was added above; the check keeps it,
        // and tables touched earlier, from being listed twice.
        if (inList(host.ppklist, row[t.pkno]))
            continue;
        host.ppklist += "," + QString::number(row[t.pkno]);
        if (auto button = host.tablectn.find(row[t.pkno]); button != host.tablectn.end())
            blueBorder(button->second);
    }
}

// The first accepted touch names the master and later ones add tables to `ppklist`; an empty
// `paddtableno` tells them apart. The master goes into `paddtableno` and `paddtablepk`, not into
// the list. Blue marks the master and green the others.
void merge(TableMapHost& host, TableState& state) {
    const Tstable& t = tables(host);
    const QString condition = state.pnowcond.trimmed();
    const bool master = host.paddtableno.trimmed().isEmpty();
    // A dining table may be the master. As a further table it is refused under command 5 but
    // accepted under command 6.
    const bool refused =
        condition == reserved || condition == paid || (!master && host.pcmdtype == 5 && condition == dining);
    if (refused) {
        rt::msgbox("W本桌" + condition + "無法執行併桌作業,請重新選擇");
        if (master)
            host.timer1 = true;
        return;
    }
    // The row is read now because the button may be older than a merge or a removal made at
    // another terminal.
    const auto row = rowByKey(host, state.ppkno);
    if (!row) {
        rt::msgbox("W本桌已撤桌無法執行併桌作業,請重新選擇");
        return;
    }
    if ((*row)[t.tablebind] == 1) {
        rt::msgbox("W本桌已併桌,無法再執行併桌作業,請重新選擇");
        return;
    }
    if (master) {
        host.paddtableno = (*row)[t.tableno];
        host.paddtablepk = (*row)[t.pkno];
        blueBorder(state);
    } else {
        commands::border(state, commands::green, 3);
        host.ppklist += "," + QString::number(state.ppkno);
    }
}

void move(TableMapHost& host, TableState& state) {
    const Tstable& t = tables(host);
    const Toutp& orders = tablemap::toutp(host.psqlquery);
    const QString condition = state.pnowcond.trimmed();
    const QString number = state.pnowtableno.trimmed();
    // No remembered source means that this is the first touch. The source may be empty by its
    // state or dining, must not be merged, and needs an open order, which `takeSource` looks up.
    if (host.poldpkno == 0) {
        if (!condition.isEmpty() && condition != dining) {
            rt::msgbox("W本桌" + condition + ",無法執行換桌作業!");
            return endCommand(host);
        }
        if (state.ptablebind == 1) {
            rt::msgbox("W本桌已併桌,無法執行換桌作業!");
            return endCommand(host);
        }
        commands::takeSource(host, state, "W本桌無點餐資料,不須執行換桌作業!");
        return;
    }
    // On the second touch the table is the target. It must have no state, belong to no merge and
    // not be open for ordering elsewhere. These checks spare the clerk a pointless question; the
    // ones inside the transaction decide.
    if (!condition.isEmpty()) {
        rt::msgbox("W本桌不是空桌,無法執行換桌作業,請重新點選");
        return endCommand(host);
    }
    if (state.ptablebind == 1) {
        rt::msgbox("W本桌已併桌,無法執行換桌作業,請重新點選");
        return endCommand(host);
    }
    if (const auto target = rowByNumber(host, number);
        target && commands::reading([&] { return heldForOrdering(host, *target); })) {
        rt::msgbox(inUse(t, *target));
        return endCommand(host);
    }
    if (rt::msgbox("Y確定換桌至" + number + "?") == rt::Answer::Yes) {
        // All of the move or none of it, and only while what the map showed before the question still holds.
        bool overtaken = false;
        const bool moved = written(
            host,
            [&](db::Transaction& writing) {
                const auto target = host.data.first(
                    db::from(t).where(t.tableno == key(number, 20) && t.areano == key(host.pnowareano, 10)));
                // The question may have stood open for a long time, so target, order and source
                // are all checked again. Each throw comes before the first write of the move.
                if (!target)
                    throw commands::Overtaken{"W本桌已撤桌無法執行換桌作業,請重新點選"};
                if (!(*target)[t.nowcond].trimmed().isEmpty())
                    throw commands::Overtaken{"W本桌不是空桌,無法執行換桌作業,請重新點選"};
                if ((*target)[t.tablebind] == 1)
                    throw commands::Overtaken{"W本桌已併桌,無法執行換桌作業,請重新點選"};
                if (heldForOrdering(host, *target))
                    throw commands::Overtaken{inUse(t, *target)};
                const auto order = host.data.first(db::from(orders).where(orders.tradeno == host.poldtradeno));
                // The order is found by its trade number and must still be at the source table. If
                // it was moved meanwhile, changing its table here would undo the other move.
                if (!order || (*order)[orders.deskno].trimmed() != host.poldtableno.trimmed())
                    throw commands::Overtaken{"W本桌無點餐資料,不須執行換桌作業!"};
                const auto source = host.data.first(db::from(t).where(t.tableno == key(host.poldtableno, 20)));
                if (source) {
                    const QString was = (*source)[t.nowcond].trimmed();
                    if (!was.isEmpty() && was != dining)
                        throw commands::Overtaken{"W本桌" + was + ",無法執行換桌作業!"};
                    if ((*source)[t.tablebind] == 1)
                        throw commands::Overtaken{"W本桌已併桌,無法執行換桌作業!"};
                }
                writing.updateAll(orders, orders.tradeno == host.poldtradeno,
                                  [&](db::Row& each) { each.set(orders.deskno, number); });
                // Holds the source's values from before the clearing, for the target to take over.
                // A source without a stored row gives an empty row, so the target is then set to
                // empty values.
                db::Row kept = source.value_or(db::Row(t));
                if (source)
                    writing.updateAll(t, t.tableno == key(host.poldtableno, 20), [&](db::Row& each) {
                        each.set(t.nowcond, "").set(t.intime, "").set(t.inpeople, 0).set(t.Tamount, 0);
                        each.set(t.btableno, "").set(t.prncond, 0).set(t.savemark, 0);
                    });
                // State, seating time, guests, amount, merge number and print state move along
                // with the party. `savemark` is the exception and is reset on both tables.
                writing.updateAll(t, t.tableno == key(number, 20), [&](db::Row& each) {
                    each.set(t.nowcond, kept[t.nowcond])
                        .set(t.intime, kept[t.intime])
                        .set(t.inpeople, kept[t.inpeople]);
                    each.set(t.Tamount, kept[t.Tamount]).set(t.btableno, kept[t.btableno]);
                    each.set(t.prncond, kept[t.prncond]).set(t.savemark, 0);
                });
            },
            "W通道無法建立,請重新進入", &overtaken);
        if (overtaken)
            redrawArea(host);
        if (moved) {
            rt::msgbox("S換桌完成!");
            // The source's button loses its blue frame, bar and lights at once. These are not part
            // of the stored state that the move emptied.
            if (host.poldpkno != 0 && !number.isEmpty() && !host.poldtableno.trimmed().isEmpty())
                if (auto source = host.tablectn.find(host.poldpkno); source != host.tablectn.end()) {
                    source->second.borderColor = source->second.borderWidth = 0;
                    source->second.timebar = 0;
                    source->second.notelight = source->second.notelight2 = source->second.prnlight = false;
                }
        }
    }
    // Reached after a refusal of the question and after a failed write too, so a source does not
    // linger into the next command.
    commands::forgetSource(host);
}

/// The refusals of a touched table that a split or its undo repeats on the table as stored.
std::optional<QString> splitRefusal(const Tstable& t, const std::optional<db::Row>& row) {
    // The absent row is tested first, so a caller that gets no refusal may dereference the row. A
    // split table carries `tablebind` 2 and passes the merge test, which lets the undo use the
    // same checks.
    if (!row)
        return "W本桌已撤桌無法執行拆桌作業,請重新選擇";
    if ((*row)[t.tablebind] == 1)
        return "W本桌已併桌,無法再執行拆桌作業,請重新選擇";
    const QString condition = (*row)[t.nowcond].trimmed();
    if (condition == reserved)
        return "W本桌保留中,無法執行拆桌作業,請重新選擇";
    if (condition == paid)
        return "S  請先清桌後,再行點餐!";
    return std::nullopt;
}

db::Rows splitGroup(TableMapHost& host, int mother) {
    const Tstable& t = tables(host);
    // The mother is in her own group, because `split` stores her key in her own `mpkno` as well. A
    // failure is passed on as it is, so the call belongs in `reading` or inside a transaction.
    return host.data.rows(db::from(t)
                              .where(t.areano == key(host.pnowareano, 10) && t.mpkno == mother)
                              .orderBy({db::descending(t.tableno)}));
}

/// The first table of a split group that keeps its split: one that is dining or not yet paid.
std::optional<QString> groupRefusal(TableMapHost& host, const db::Rows& group) {
    const Tstable& t = tables(host);
    for (const db::Row& row : group) {
        const QString condition = row[t.nowcond].trimmed();
        if (condition == dining || condition == waiting)
            return "W桌位" + row[t.tableno].trimmed() + "用餐中無法取消拆桌!";
    }
    return std::nullopt;
}

// Puts a split table back together: the rows made by the split are removed and the mother's row is
// reset. It is refused as a whole if one table of the group still has an unpaid party.
void undoSplit(TableMapHost& host, int mother) {
    const Tstable& t = tables(host);
    db::Rows group = commands::reading([&] { return splitGroup(host, mother); });
    if (const auto refusal = groupRefusal(host, group)) {
        rt::msgbox(*refusal);
        return endCommand(host);
    }
    bool overtaken = false;
    const bool undone = written(
        host,
        [&](db::Transaction& writing) {
            // The group as it is stored now: another terminal may have undone the split, or seated a party, since.
            const auto stored =
                host.data.first(db::from(t).where(t.areano == key(host.pnowareano, 10) && t.pkno == mother));
            if (const auto refusal = splitRefusal(t, stored))
                throw commands::Overtaken{*refusal};
            if ((*stored)[t.zqmark] != 1 || (*stored)[t.mpkno] != mother)
                throw commands::Overtaken{"W本桌未拆桌,無法取消拆桌作業,請重新選擇"};
            // The outer `group` is replaced by the rows as stored, so the redrawing after the
            // commit covers exactly the tables that were changed, not those read before.
            group = splitGroup(host, mother);
            if (const auto refusal = groupRefusal(host, group))
                throw commands::Overtaken{*refusal};
            for (const db::Row& row : group)
                if (row[t.pkno] != mother && heldForOrdering(host, row))
                    throw commands::Overtaken{inUse(t, row)};
            for (const db::Row& row : group) {
                if (row[t.pkno] == mother) {
                    // The mother keeps her row and her `tb` position, which `split` left
                    // untouched. Zeroing the `act` fields makes `drawArea` use that full-size
                    // position again.
                    db::Row edited = row;
                    edited.set(t.zqmark, 0).set(t.tablebind, 0).set(t.acttop, 0).set(t.actleft, 0);
                    edited.set(t.actheight, 0).set(t.actWidth, 0).set(t.nowcond, "").set(t.intime, "");
                    edited.set(t.inpeople, 0).set(t.Tamount, 0);
                    writing.update(row, edited);
                } else {
                    writing.remove(row);
                }
            }
        },
        "W通道無法建立,請重新進入", &overtaken);
    if (overtaken)
        return redrawArea(host), endCommand(host);
    // `written` has already told the clerk about the failure, and the buttons still match what is
    // stored.
    if (!undone)
        return;
    for (const db::Row& row : group) {
        if (row[t.pkno] != mother) {
            host.tablectn.erase(row[t.pkno]);
            continue;
        }
        // `row` is the mother as she was before the update, so the state, time, guests and colour
        // of the cleared table are set by hand. `drawnTable` takes the place from the `tb` fields,
        // which gives the button its full size back.
        TableState drawn = drawnTable(host, row);
        drawn.tbintime.clear();
        drawn.tbinpno = "0人";
        drawn.tbnowcond.clear();
        drawn.pnowcond.clear();
        drawn.shapeColor = stateColour(host, {}, row[t.tbcolor]);
        host.tablectn[mother] = drawn;
        host.timer1 = true;
    }
    rt::msgbox("S桌位併桌已取消完成!");
}

// Divides a table by the form's layout: the entry with the table's own number becomes the mother's
// smaller place, and each other entry becomes a new row. The layout form runs before the
// transaction, so the mother is read and checked again within it.
void split(TableMapHost& host, TableState& state, const db::Row& motherRow) {
    const Tstable& t = tables(host);
    const Tsarea& areas = tablemap::tsarea(host.psqlquery);
    const int mother = state.ppkno;
    const QString number = motherRow[t.tableno].trimmed();
    state.pnowtableno = number;
    db::Rows work;
    const bool kept = host.windows && host.windows->sptable(number, host.pnowareano, mother, work);
    // The command is over whether the form was kept or given up.
    host.pcmdtype = 0;
    if (!kept) {
        rt::msgbox("W放棄拆桌作業");
        host.timer1 = true;
        return;
    }
    for (db::Row& place : work) // the form may fill rows of the table file with or without its lock
        if (&place.table() != &t) {
            // The code below reads the places through the fields of `t`, so a row of the other
            // shape is first copied into one of this shape by field name.
            db::Row converted(t);
            converted.copyByName(place);
            place = converted;
        }
    const QString area = key(host.pnowareano, 10);
    std::vector<db::Row> drawnRows;
    db::Row now = motherRow;
    bool overtaken = false;
    const bool done = written(
        host,
        [&](db::Transaction& writing) {
            // The mother as it is stored now: another terminal may have split it, or merged it, while the form was
            // open.
            const auto stored = host.data.first(db::from(t).where(t.areano == area && t.pkno == mother));
            if (const auto refusal = splitRefusal(t, stored))
                throw commands::Overtaken{*refusal};
            if ((*stored)[t.zqmark] == 1)
                throw commands::Overtaken{"W本桌已拆桌,無法再執行拆桌作業,請重新選擇"};
            // The later edits start from this row, not from `motherRow`, so changes made while the
            // form was open are kept.
            now = *stored;
            // The keys are drawn here, under the write lock, above every key the area has handed out or holds.
            const auto areaRow = host.data.first(db::from(areas).where(areas.areano == area));
            int next = areaRow ? (*areaRow)[areas.imaxno] : 0;
            Decimal lastLine = 1;
            bool anyLine = false;
            for (const db::Row& row : host.data.rows(db::from(t).where(t.areano == area))) {
                // Takes the larger of the area's counter and the highest key in use. With a
                // counter of 12 and a highest key of 15, two new tables get 16 and 17.
                next = std::max(next, row[t.pkno]);
                // The first row replaces the starting value instead of competing with it, so 1
                // counts only when the area has no rows.
                lastLine = anyLine ? std::max(lastLine, row[t.line_no]) : row[t.line_no];
                anyLine = true;
            }
            int made = 0;
            drawnRows.clear();
            for (const db::Row& place : work) {
                if (place[t.tableno].trimmed() == number) {
                    db::Row edited = now;
                    // `zqmark` 1 marks a table as split, and `sonmark` tells the mother, 0, from
                    // the new tables, 1. The smaller place goes into the `act` fields alone; the
                    // `tb` fields keep the full size for an undo.
                    edited.set(t.sonmark, 0).set(t.zqmark, 1).set(t.tablebind, 2);
                    edited.set(t.acttop, place[t.tbtop]).set(t.actleft, place[t.tbleft]);
                    edited.set(t.actheight, place[t.tbHeight]).set(t.actWidth, place[t.tbwidth]);
                    edited.set(t.mtableno, number).set(t.mpkno, mother);
                    writing.update(now, edited);
                    // This copy is for drawing and is not written. `drawnTable` reads the `tb`
                    // fields, so the smaller place has to stand there for the button.
                    db::Row shownRow = edited;
                    shownRow.set(t.tbtop, place[t.tbtop]).set(t.tbleft, place[t.tbleft]);
                    shownRow.set(t.tbwidth, place[t.tbwidth]).set(t.tbHeight, place[t.tbHeight]);
                    drawnRows.push_back(shownRow);
                    continue;
                }
                ++made;
                db::Row row(t);
                row.set(t.areano, area).set(t.pkno, next + made).set(t.line_no, lastLine + made);
                // A new table takes its number, price amount and place from the form, and its
                // type, colour, font and dining time from the mother. It has no state of its own
                // yet, so it starts out free.
                row.set(t.tableno, place[t.tableno]).set(t.tbtype, now[t.tbtype]).set(t.tbpamt, place[t.tbpamt]);
                row.set(t.tbcolor, now[t.tbcolor]).set(t.tbfont, now[t.tbfont]);
                row.set(t.tbtop, place[t.tbtop]).set(t.tbleft, place[t.tbleft]);
                row.set(t.tbwidth, place[t.tbwidth]).set(t.tbHeight, place[t.tbHeight]);
                row.set(t.acttop, place[t.tbtop]).set(t.actleft, place[t.tbleft]);
                row.set(t.actWidth, place[t.tbwidth]).set(t.actheight, place[t.tbHeight]);
                row.set(t.mpkno, mother).set(t.mtableno, number).set(t.sonmark, 1).set(t.zqmark, 1);
                row.set(t.tablebind, 2).set(t.usetime, now[t.usetime]);
                writing.insert(row);
                drawnRows.push_back(row);
            }
            // The counter moves to the last key handed out, 17 in the example above, in the same
            // transaction as the new rows, so keys and counter cannot part. An area without a
            // counter row gets one.
            if (made > 0) {
                if (areaRow) {
                    db::Row edited = *areaRow;
                    writing.update(*areaRow, edited.set(areas.imaxno, next + made));
                } else {
                    writing.insert(db::Row(areas).set(areas.areano, area).set(areas.imaxno, next + made));
                }
            }
        },
        "W通道無法建立,請重新進入", &overtaken);
    if (overtaken)
        redrawArea(host);
    if (done) {
        // The buttons are made from the rows that were committed. The mother's key is among them,
        // so her old button is replaced by the smaller one.
        for (const db::Row& row : drawnRows) {
            TableState drawn = drawnTable(host, row);
            drawn.tbname = row[t.tableno].trimmed();
            drawn.ptablebind = 2;
            drawn.compact = setting('7', 350, '0');
            drawn.shapeColor = stateColour(host, drawn.pnowcond, now[t.tbcolor]);
            if (!row[t.intime].trimmed().isEmpty() && row[t.usetime] > 0)
                showTime(host, drawn, timeUsed(host, row[t.intime], row[t.usetime]));
            drawn.prnlight = row[t.prncond] == 1;
            host.tablectn[row[t.pkno]] = drawn;
        }
        rt::msgbox("W" + number + "拆桌作業完成!");
    }
    host.timer1 = true;
}

void splitOrUndo(TableMapHost& host, TableState& state) {
    const Tstable& t = tables(host);
    const auto row = rowByKey(host, state.ppkno);
    if (const auto refusal = splitRefusal(t, row)) {
        rt::msgbox(*refusal);
        return endCommand(host);
    }
    const QString condition = (*row)[t.nowcond].trimmed();
    // The same command splits a whole table and undoes a split one; the stored `zqmark` decides
    // which, not what the button shows.
    if ((*row)[t.zqmark] != 1)
        return split(host, state, *row);
    if (condition == dining) {
        rt::msgbox("W本桌用餐中,無法取消拆桌作業,請重新選擇");
        return endCommand(host);
    }
    if (condition == waiting) { // an unpaid table keeps its split as firmly as a dining one
        rt::msgbox("W本桌" + waiting + ",無法取消拆桌作業,請重新選擇");
        return endCommand(host);
    }
    // An undo must start from the mother, whose `mpkno` is her own key. The command is not ended
    // here, so the clerk can touch the mother next.
    if ((*row)[t.mpkno] != state.ppkno) {
        rt::msgbox("W還原拆桌請點選主桌,請重新選擇");
        return;
    }
    if (rt::msgbox("Y確定執行還原拆桌處理?") != rt::Answer::Yes)
        return endCommand(host);
    undoSplit(host, state.ppkno);
}

void selectForLayout(TableMapHost& host, TableState& state) {
    if (host.ptablesize || host.ptablemove)
        return;
    // One table at a time is selected in layout mode: the frame of the previous one goes before
    // this one gets the red border. A `pprepkno` of 0 means that none was selected.
    if (host.pprepkno != 0)
        if (auto before = host.tablectn.find(host.pprepkno); before != host.tablectn.end())
            before->second.borderColor = before->second.borderWidth = 0;
    const Tstable& t = tables(host);
    if (const auto row = rowByKey(host, state.ppkno)) {
        // The table's layout values are handed over as text in fixed places of `getkey`, from type
        // in 2 to top in 11. The order of these places is what their reader relies on.
        host.getkey[2] = QString::number((*row)[t.tbtype]);
        host.getkey[3] = (*row)[t.tbwidth].toString();
        host.getkey[4] = (*row)[t.tbHeight].toString();
        host.getkey[5] = QString::number((*row)[t.tbcolor]);
        host.getkey[6] = (*row)[t.tbfont];
        host.getkey[7] = (*row)[t.tableno];
        host.getkey[8] = (*row)[t.tablename];
        host.getkey[9] = QString::number(state.ppkno);
        host.getkey[10] = (*row)[t.tbleft].toString();
        host.getkey[11] = (*row)[t.tbtop].toString();
    }
    commands::border(state, commands::red, 2);
    host.pprepkno = state.ppkno;
}

} // namespace

TableState drawnTable(const TableMapHost& host, const db::Row& row) {
    const Tstable& t = tables(host);
    TableState state;
    state.ppkno = row[t.pkno];
    state.pnowtableno = row[t.tableno].trimmed();
    state.pusetime = row[t.usetime];
    state.ptablebind = row[t.tablebind];
    state.pnowcond = state.tbnowcond = row[t.nowcond].trimmed();
    // The place comes before `showTime` below, which scales the bar by its width.
    state.place = QRectF(row[t.tbleft].toDouble(), row[t.tbtop].toDouble(), row[t.tbwidth].toDouble(),
                         row[t.tbHeight].toDouble());
    state.curvature = row[t.tbtype];
    // The outer trim removes the blank that is left over when the table has a number but no name.
    state.tbname = (row[t.tableno].trimmed() + " " + row[t.tablename].trimmed()).trimmed();
    // `applyFontString` fills a `ButtonState`, so a temporary one takes the stored font text and
    // its name and size are carried over.
    ButtonState font;
    applyFontString(font, row[t.tbfont]);
    state.fontName = font.fontName;
    state.fontSize = font.fontSize;
    state.tbintime = row[t.intime].trimmed();
    state.tbinpno = guestsText(row, t);
    state.shapeColor = stateColour(host, state.pnowcond, row[t.tbcolor]);
    state.prnlight = row[t.prncond] == 1;
    if (!state.tbintime.isEmpty() && row[t.usetime] > 0)
        showTime(host, state, timeUsed(host, row[t.intime], row[t.usetime]));
    return state;
}

void drawArea(TableMapHost& host) {
    const Tstable& t = tables(host);
    // The old buttons go before the read, so references into `tablectn` end here, and a failed
    // read leaves the map empty. The failure is passed on to the caller.
    host.tablectn.clear();
    for (const db::Row& row :
         host.data.rows(db::from(t).where(t.areano == key(host.pnowareano, 10)).orderBy({t.line_no}))) {
        TableState state = drawnTable(host, row);
        // Picks out the mother of a split, who is drawn at her smaller `act` place while her `tb`
        // fields keep the full size. A width of 0 means that no such place is stored. The new
        // tables of a split have the same place in both.
        if (row[t.zqmark] == 1 && row[t.sonmark] == 0 && !row[t.actWidth].isZero())
            state.place = QRectF(row[t.actleft].toDouble(), row[t.acttop].toDouble(), row[t.actWidth].toDouble(),
                                 row[t.actheight].toDouble());
        host.tablectn[state.ppkno] = state;
    }
}

void touchTable(TableMapHost& host, int pkno) {
    const auto button = host.tablectn.find(pkno);
    if (button == host.tablectn.end())
        return;
    TableState& state = button->second;
    // A paid table has to be cleared before anything else, so command 1 alone gets through, and
    // the refusal leaves the timer as it was.
    if (state.tbnowcond.trimmed() == paid && host.pcmdtype != 1) {
        rt::msgbox("S  請先清桌後,再行點餐!");
        return;
    }
    try {
        if (state.prunmode >= 1) {
            selectForLayout(host, state);
        } else {
            // The timer stands still while a command works on the buttons. Commands that end start
            // it again; those waiting for another touch leave it stopped.
            host.timer1 = false;
            switch (host.pcmdtype) {
            case 0:
                order(host, state);
                break;
            case 1:
                clear(host, state);
                break;
            case 2:
                blueBorder(state);
                host.ppklist += "," + QString::number(state.ppkno);
                break;
            case 3:
                move(host, state);
                break;
            case 4:
                splitOrUndo(host, state);
                break;
            case 5:
            case 6:
                merge(host, state);
                break;
            default:
                break;
            }
        }
    } catch (const ReadFailed&) {
        // Reached from a failed read in whichever command ran. Nothing after the `try` uses
        // `state`, since a command may have redrawn the map or removed buttons.
        channelFailed();
    }
    host.refresh();
}

} // namespace touch
