/*
 * Runs the database writes of a table-map command as one transaction and carries the command's
 * progress in the host. A move spans two touches: `takeSource` remembers the table and its order
 * on the first, and `forgetSource` drops them after the question on the second.
 */
#include "touch/tablemap/commands.h"

#include "touch/ordering/common.h"

#include "runtime/messages.h"

namespace touch::commands {

bool written(TableMapHost& host, const std::function<void(db::Transaction&)>& writes, const QString& failure,
             bool* overtaken) {
    try {
        db::Transaction transaction(host.data);
        writes(transaction);
        transaction.commit();
        return true;
    } catch (const Overtaken& since) {
        // The transaction is destroyed before a handler runs, so it is not held open while the
        // clerk reads the message.
        rt::msgbox(since.message);
        if (overtaken)
            *overtaken = true;
        return false;
    } catch (const Error&) {
        rt::msgbox(failure);
        return false;
    }
}

void border(TableState& state, int colour, int width) {
    state.borderColor = colour;
    state.borderWidth = width;
}

void endCommand(TableMapHost& host) {
    host.pcmdtype = 0;
    host.timer1 = true;
}

bool takeSource(TableMapHost& host, TableState& state, const QString& noOrder) {
    const Toutp& orders = tablemap::toutp(host.psqlquery);
    const QString number = state.pnowtableno.trimmed();
    const auto open =
        reading([&] { return host.data.first(db::from(orders).where(orders.deskno == key(number, 20))); });
    if (!open) {
        rt::msgbox(noOrder);
        endCommand(host);
        return false;
    }
    host.poldpkno = state.ppkno;
    host.poldtradeno = (*open)[orders.tradeno];
    host.poldtableno = number;
    border(state, blue, 3);
    // The command is left set on purpose of the second touch: `endCommand` here would turn the
    // target's touch into an order.
    return true;
}

void forgetSource(TableMapHost& host) {
    host.poldpkno = 0;
    host.poldtableno.clear();
    host.poldtradeno.clear();
    endCommand(host);
}

} // namespace touch::commands
