#include "data/eg/inquiries.h"

#include "data/early.h"

namespace eg {

MADE_EARLY const Egsquot egsquot;
MADE_EARLY const db::View egsquot_sv{
    .name = "egsquot_sv",
    .table = egsquot,
    .filter = db::startingAt(egsquot.tradeno),
    .order = {egsquot.tradeno},
};

} // namespace eg
