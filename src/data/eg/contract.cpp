/*
 * Defines the contract tables and the views that select and sort their rows. A table stands before
 * its views, which use its columns while they are being built.
 */
#include "data/eg/contract.h"

#include "data/early.h"

namespace eg {

MADE_EARLY const Cont1 cont1;
// Takes no argument. A row with dmark 1 and contype 0 passes; dmark 2 or contype 1 drops it.
MADE_EARLY const db::View cont1_v{
    .name = "cont1_v",
    .table = cont1,
    .filter = [](const db::Arguments&) { return cont1.dmark != 2 && cont1.contype == 0; },
    .order = {cont1.engeno},
    .keys = {cont1.engeno},
};
MADE_EARLY const db::View cont1_sv{
    .name = "cont1_sv",
    .table = cont1,
    .filter =
        [](const db::Arguments& given) { return cont1.engeno >= given[0] && cont1.dmark != 2 && cont1.contype == 0; },
    .order = {cont1.engeno},
};
// Stricter on dmark than cont1_sv, where a row with dmark 1 still passes, but contype is not
// tested.
MADE_EARLY const db::View cont1_sv2{
    .name = "cont1_sv2",
    .table = cont1,
    .filter = [](const db::Arguments& given) { return cont1.engeno >= given[0] && cont1.dmark == 0; },
    .order = {cont1.engeno},
};
MADE_EARLY const db::View conta_sv{
    .name = "conta_sv",
    .table = cont1,
    .filter = db::startingAt(cont1.engeno),
    .order = {cont1.engeno},
};

MADE_EARLY const Citem citem;
// pkno settles the order of equal sortno values and, as part of the key, still identifies a line
// whose sortno changes.
MADE_EARLY const db::View citem_v{
    .name = "citem_v",
    .table = citem,
    .filter = db::belongingTo(citem.engeno),
    .order = {citem.sortno, citem.pkno},
    .keys = {citem.engeno, citem.pkno},
    .lineNumber = &citem.sortno,
};

MADE_EARLY const Citemi citemi;
MADE_EARLY const db::View citemi_v{
    .name = "citemi_v",
    .table = citemi,
    .filter = db::belongingTo(citemi.engeno),
    .order = {citemi.line_no},
    .keys = {citemi.engeno, citemi.pkno, citemi.line_no},
    .lineNumber = &citemi.line_no,
    .lineGroup = &citemi.pkno,
};

MADE_EARLY const Citemip citemip;
MADE_EARLY const db::View citemip_v{
    .name = "citemip_v",
    .table = citemip,
    .filter = db::belongingTo(citemip.engeno),
    .order = {citemip.engeno, citemip.line_no, citemip.secno, citemip.payno},
    .keys = {citemip.engeno, citemip.line_no, citemip.secno, citemip.payno},
    .lineNumber = &citemip.line_no,
};

} // namespace eg
