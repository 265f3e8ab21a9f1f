/*
 * Defines the customer and category tables, each above its view.
 */
#include "data/st/customers.h"

#include "data/early.h"

namespace st {

MADE_EARLY const Ctm ctm;
MADE_EARLY const db::View ctm_sv{
    .name = "ctm_sv",
    .table = ctm,
    .filter = db::startingAt(ctm.ctmno),
    .order = {ctm.ctmno},
};

MADE_EARLY const Ctmkind ctmkind;
// One column gives the order, the key and the line number, so renumbering a category changes its
// key.
MADE_EARLY const db::View ctmkind_v{
    .name = "ctmkind_v",
    .table = ctmkind,
    .order = {ctmkind.line_no},
    .keys = {ctmkind.line_no},
    .lineNumber = &ctmkind.line_no,
};

} // namespace st
