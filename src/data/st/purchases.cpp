/*
 * Defines the purchase and payable write-off tables with the views over them. Each table stands
 * above its views because their initializers name its fields, and objects here are constructed in
 * order of definition. Headers have a keyed view and one that starts at a number and ties rows to
 * suppliers through supno.
 */
#include "data/st/purchases.h"

#include "data/early.h"
#include "data/st/suppliers.h"

namespace st {

MADE_EARLY const Inp inp;
MADE_EARLY const db::View inp_v{
    .name = "inp_v",
    .table = inp,
    .order = {inp.tradeno},
    .keys = {inp.tradeno},
};
MADE_EARLY const db::View inp_sv{
    .name = "inp_sv",
    .table = inp,
    .filter = db::startingAt(inp.tradeno),
    .order = {inp.tradeno},
    .master = db::Master{inp.supno, sup.supno},
};

MADE_EARLY const Ipitem ipitem;
MADE_EARLY const db::View ipitem_v{
    .name = "ipitem_v",
    .table = ipitem,
    .filter = db::belongingTo(ipitem.tradeno),
    .order = {ipitem.tradeno, ipitem.line_no},
    .keys = {ipitem.tradeno, ipitem.line_no},
    .lineNumber = &ipitem.line_no,
};

MADE_EARLY const Cashout cashout;
MADE_EARLY const db::View cashout_v{
    .name = "cashout_v",
    .table = cashout,
    .order = {cashout.cashino},
    .keys = {cashout.cashino},
};
MADE_EARLY const db::View cashout_sv{
    .name = "cashout_sv",
    .table = cashout,
    .filter = db::startingAt(cashout.cashino),
    .order = {cashout.cashino},
    .master = db::Master{cashout.supno, sup.supno},
};

MADE_EARLY const Cashotra cashotra;
MADE_EARLY const db::View cashotra_v{
    .name = "cashotra_v",
    .table = cashotra,
    .filter = db::belongingTo(cashotra.cashino),
    .order = {cashotra.cashino, cashotra.tradeno},
    .keys = {cashotra.cashino, cashotra.tradeno},
};

} // namespace st
