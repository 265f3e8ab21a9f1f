/*
 * Defines the sale and receivable write-off tables and their views, tables first because the
 * views' initializers use their fields. Headers are read by number, with or without a tie to the
 * customer; lines and settlements are read by the document they belong to.
 */
#include "data/st/sales.h"

#include "data/early.h"
#include "data/st/customers.h"

namespace st {

MADE_EARLY const Outp outp;
MADE_EARLY const db::View outp_v{
    .name = "outp_v",
    .table = outp,
    .order = {outp.tradeno},
    .keys = {outp.tradeno},
};
MADE_EARLY const db::View outp_sv{
    .name = "outp_sv",
    .table = outp,
    .filter = db::startingAt(outp.tradeno),
    .order = {outp.tradeno},
    .master = db::Master{outp.ctmno, ctm.ctmno},
};

MADE_EARLY const Opitem opitem;
// Lines of one sale can share a line_no, so goodno joins the keys: two lines numbered 1 for
// different items stay distinct. It is left out of the order, so it does not decide ties.
MADE_EARLY const db::View opitem_v{
    .name = "opitem_v",
    .table = opitem,
    .filter = db::belongingTo(opitem.tradeno),
    .order = {opitem.tradeno, opitem.line_no},
    .keys = {opitem.tradeno, opitem.line_no, opitem.goodno},
    .lineNumber = &opitem.line_no,
};

MADE_EARLY const Cashin cashin;
MADE_EARLY const db::View cashin_v{
    .name = "cashin_v",
    .table = cashin,
    .order = {cashin.cashino},
    .keys = {cashin.cashino},
};
MADE_EARLY const db::View cashin_sv{
    .name = "cashin_sv",
    .table = cashin,
    .filter = db::startingAt(cashin.cashino),
    .order = {cashin.cashino},
    .master = db::Master{cashin.ctmno, ctm.ctmno},
};

MADE_EARLY const Cashtra cashtra;
MADE_EARLY const db::View cashtra_v{
    .name = "cashtra_v",
    .table = cashtra,
    .filter = db::belongingTo(cashtra.cashino),
    .order = {cashtra.cashino, cashtra.tradeno},
    .keys = {cashtra.cashino, cashtra.tradeno},
};

} // namespace st
