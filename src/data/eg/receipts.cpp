/*
 * Defines the receipt table and its two child tables, each above the views built from its fields,
 * because objects in one file are constructed in order of definition.
 */
#include "data/eg/receipts.h"

#include "data/early.h"

namespace eg {

MADE_EARLY const Egcashin egcashin;
MADE_EARLY const db::View egcashin_v{
    .name = "egcashin_v",
    .table = egcashin,
    .order = {egcashin.tradeno},
    .keys = {egcashin.tradeno},
};
MADE_EARLY const db::View egcashin_sv{
    .name = "egcashin_sv",
    .table = egcashin,
    .filter = db::startingAt(egcashin.tradeno),
    .order = {egcashin.tradeno},
};

MADE_EARLY const Chitem chitem;
// The filter holds tradeno to one receipt, so ordering by debtno alone is enough, while the key
// still names both fields.
MADE_EARLY const db::View chitem_v{
    .name = "chitem_v",
    .table = chitem,
    .filter = db::belongingTo(chitem.tradeno),
    .order = {chitem.debtno},
    .keys = {chitem.tradeno, chitem.debtno},
};

MADE_EARLY const Egcheckin egcheckin;
MADE_EARLY const db::View egcheckin_v{
    .name = "egcheckin_v",
    .table = egcheckin,
    .filter = db::belongingTo(egcheckin.cashino),
    .order = {egcheckin.checkno},
    .keys = {egcheckin.cashino, egcheckin.checkno},
};

} // namespace eg
