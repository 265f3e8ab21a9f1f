/*
 * Defines the header and line tables of work orders, with the line view confined to one order.
 */
#include "data/eg/workorders.h"

#include "data/early.h"

namespace eg {

MADE_EARLY const Egwk egwk;
MADE_EARLY const db::View egwk_v{
    .name = "egwk_v",
    .table = egwk,
    .order = {egwk.tradeno},
    .keys = {egwk.tradeno},
};
MADE_EARLY const db::View egwk_sv{
    .name = "egwk_sv",
    .table = egwk,
    .filter = db::startingAt(egwk.tradeno),
    .order = {egwk.tradeno},
};

MADE_EARLY const Egwki egwki;
// Lines sort by line_no but are keyed by pkno, so changing a line's place leaves its key alone.
MADE_EARLY const db::View egwki_v{
    .name = "egwki_v",
    .table = egwki,
    .filter = db::belongingTo(egwki.tradeno),
    .order = {egwki.tradeno, egwki.line_no},
    .keys = {egwki.tradeno, egwki.pkno},
};

} // namespace eg
