/*
 * Defines the project table and a view of it sorted by engeno.
 */
#include "data/eg/project.h"

#include "data/early.h"

namespace eg {

MADE_EARLY const Enge enge;
MADE_EARLY const db::View enge_sv{
    .name = "enge_sv",
    .table = enge,
    .filter = db::startingAt(enge.engeno),
    .order = {enge.engeno},
};

} // namespace eg
