/*
 * Defines the code lists of engineering documents: a table, then its views, whose initialisers use
 * the table's columns. The _v views list a table whole and name the keys of its rows; the _sv
 * views begin at a given text and name no keys. For lists that keep a place number, the _v view
 * also names the column that holds it.
 */
#include "data/eg/codes.h"

#include "data/early.h"

namespace eg {

MADE_EARLY const Egdept egdept;
MADE_EARLY const db::View egdept_v{
    .name = "egdept_v",
    .table = egdept,
    .order = {egdept.deptno},
    .keys = {egdept.deptno},
};
MADE_EARLY const db::View egdept_sv{
    .name = "egdept_sv",
    .table = egdept,
    .columns = {egdept.deptno, egdept.deptname},
    .filter = db::startingAt(egdept.deptno),
    .order = {egdept.deptno},
};

MADE_EARLY const Egtkind egtkind;
MADE_EARLY const db::View egtkind_v{
    .name = "egtkind_v",
    .table = egtkind,
    .order = {egtkind.tkindno},
    .keys = {egtkind.tkindno},
};
MADE_EARLY const db::View egtkind_sv{
    .name = "egtkind_sv",
    .table = egtkind,
    .columns = {egtkind.tkindno, egtkind.tkindname},
    .filter = db::startingAt(egtkind.tkindno),
    .order = {egtkind.tkindno},
};

MADE_EARLY const Engtype engtype;
// Rows are sorted by the same column that numbers them. It has one decimal, so 2.5 falls between 2
// and 3.
MADE_EARLY const db::View engtype_v{
    .name = "engtype_v",
    .table = engtype,
    .order = {engtype.no},
    .keys = {engtype.no},
    .lineNumber = &engtype.no,
};
MADE_EARLY const db::View etype_sv{
    .name = "etype_sv",
    .table = engtype,
    .columns = {engtype.no, engtype.etname},
    .filter = db::startingAt(engtype.etname),
    .order = {engtype.etname},
};

MADE_EARLY const Engdeti engdeti;
// Sorting by type before number keeps the rows of one numbering group together; by number alone,
// the types would be mixed.
MADE_EARLY const db::View engdeti_v{
    .name = "engdeti_v",
    .table = engdeti,
    .order = {engdeti.etname, engdeti.no},
    .keys = {engdeti.no},
    .lineNumber = &engdeti.no,
    .lineGroup = &engdeti.etname, // numbered within its type, as the list shows them
    .lineGroupStays = true,
};
MADE_EARLY const db::View edeti_sv{
    .name = "edeti_sv",
    .table = engdeti,
    .filter = db::startingAt(engdeti.edname),
    .order = {engdeti.edname},
};
// The tag by_etname_edname suits this view: the type, matched exactly, leads, and the text
// follows, which is both the range and the sort.
MADE_EARLY const db::View edeti1_sv{
    .name = "edeti1_sv",
    .table = engdeti,
    .columns = {engdeti.no, engdeti.etname, engdeti.edname},
    .filter =
        [](const db::Arguments& given) {
            // The type's name is 24 wide in engtype but 12 here, so the given name must be cut the
            // same way: one 20 wide is stored as its first 12 and would match nothing uncut. Types
            // that agree in those 12 share their details. The >= also keeps texts that sort after
            // given[0], not just those that begin with it.
            return engdeti.edname >= given[0] && engdeti.etname == engdeti.etname.fitted(given[1]);
        },
    .order = {engdeti.edname},
};

MADE_EARLY const Engkind engkind;
MADE_EARLY const db::View engkind_v{
    .name = "engkind_v",
    .table = engkind,
    .order = {engkind.no},
    .keys = {engkind.no},
    .lineNumber = &engkind.no,
};
MADE_EARLY const db::View ekind_sv{
    .name = "ekind_sv",
    .table = engkind,
    .columns = {engkind.no, engkind.ekname},
    .filter = db::startingAt(engkind.ekname),
    .order = {engkind.ekname},
};

MADE_EARLY const Engunit engunit;
MADE_EARLY const db::View engunit_v{
    .name = "engunit_v",
    .table = engunit,
    .order = {engunit.no},
    .keys = {engunit.no},
    .lineNumber = &engunit.no,
};
// The unit asked for need not come first: with KG at 1, PC at 2 and M at 3, starting at M drops KG
// and lists PC before M.
MADE_EARLY const db::View unit_sv{
    .name = "unit_sv",
    .table = engunit,
    .columns = {engunit.no, engunit.unitname},
    .filter = db::startingAt(engunit.unitname),
    .order = {engunit.no},
};

MADE_EARLY const Egsales egsales;
MADE_EARLY const db::View egsales_v{
    .name = "egsales_v",
    .table = egsales,
    .order = {egsales.salesno},
    .keys = {egsales.salesno},
};
MADE_EARLY const db::View egsales_sv{
    .name = "egsales_sv",
    .table = egsales,
    .filter = db::startingAt(egsales.salesno),
    .order = {egsales.salesno},
};

MADE_EARLY const GkindEg gkind_eg;
// A row is identified by name and place together, though place alone sets the order.
MADE_EARLY const db::View gkind_eg_v{
    .name = "gkind_eg_v",
    .table = gkind_eg,
    .order = {gkind_eg.line_no},
    .keys = {gkind_eg.kindno, gkind_eg.line_no},
    .lineNumber = &gkind_eg.line_no,
};

} // namespace eg
