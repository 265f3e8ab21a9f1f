/*
 * Defines the tables of work items, wage sheets and sheet lines, each followed by the views built
 * on it. Globals in one source file are constructed in the order of their definitions, so each
 * table has to stay above its views, which read its columns.
 */
#include "data/sa/wages.h"

#include "data/early.h"

namespace sa {

MADE_EARLY const Worktype worktype;
MADE_EARLY const db::View worktype_v{
    .name = "worktype_v",
    .table = worktype,
    .order = {worktype.qitemno},
    .keys = {worktype.qitemno},
};
MADE_EARLY const db::View worktype_sv{
    .name = "worktype_sv",
    .table = worktype,
    .filter = db::startingAt(worktype.qitemno),
    .order = {worktype.qitemno},
};

MADE_EARLY const Qty qty;
MADE_EARLY const db::View qty_v{
    .name = "qty_v",
    .table = qty,
    .order = {qty.tradeno},
    .keys = {qty.tradeno},
};
MADE_EARLY const db::View qty_sv{
    .name = "qty_sv",
    .table = qty,
    .filter = db::startingAt(qty.tradeno),
    .order = {qty.tradeno},
};

MADE_EARLY const Qtitem qtitem;
// Description and project are keys too, so two lines with the same sheet, employee and work item
// still count as different when either differs.
MADE_EARLY const db::View qtitem_v{
    .name = "qtitem_v",
    .table = qtitem,
    .filter = db::belongingTo(qtitem.tradeno),
    .order = {qtitem.salesno, qtitem.qitemno},
    .keys = {qtitem.tradeno, qtitem.salesno, qtitem.qitemno, qtitem.remark, qtitem.engeno},
};
MADE_EARLY const db::View qtitem_sv{
    .name = "qtitem_sv",
    .table = qtitem,
    .filter = db::startingAt(qtitem.tradeno),
    .order = {qtitem.tradeno},
};

} // namespace sa
