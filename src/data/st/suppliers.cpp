/*
 * Defines the supplier table and a view listing suppliers from a starting code onward.
 */
#include "data/st/suppliers.h"

#include "data/early.h"

namespace st {

MADE_EARLY const Sup sup;
MADE_EARLY const db::View sup_sv{
    .name = "sup_sv",
    .table = sup,
    .filter = db::startingAt(sup.supno),
    .order = {sup.supno},
};

} // namespace st
