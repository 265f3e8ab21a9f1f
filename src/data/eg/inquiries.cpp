/*
 * Defines the inquiry tables and a view of the headers. The line types take their table name as an
 * argument, so egsqitem and egowitem share one layout.
 */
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
MADE_EARLY const InquiryLine egsqitem("egsqitem");
MADE_EARLY const InquirySubLine egsqitmi("egsqitmi");

MADE_EARLY const Egowork egowork;
MADE_EARLY const InquiryLine egowitem("egowitem");
MADE_EARLY const InquirySubLine egowitmi("egowitmi");

} // namespace eg
