/*
 * Defines the to-do table, then a view that starts at a given number and one of the items still
 * open.
 */
#include "data/cr/todos.h"

#include "data/cr/open.h"
#include "data/early.h"

namespace cr {

MADE_EARLY const Wkmsg wkmsg;
MADE_EARLY const db::View wkmsg_sv{
    .name = "wkmsg_sv",
    .table = wkmsg,
    .filter = db::startingAt(wkmsg.tradeno),
    .order = {wkmsg.tradeno},
};
// The number comes last to settle the order of items filed in the same second.
MADE_EARLY const db::View wkmsg_tv{
    .name = "wkmsg_tv",
    .table = wkmsg,
    .filter = [](const db::Arguments&) { return stillOpen(wkmsg.okmark); },
    .order = {db::descending(wkmsg.tradedate), db::descending(wkmsg.tradetime), db::descending(wkmsg.tradeno)},
};

} // namespace cr
