/*
 * Defines the three tables of last-used numbers, without any views.
 */
#include "data/eg/counters.h"

#include "data/early.h"

namespace eg {

MADE_EARLY const Egseqno egseqno;

MADE_EARLY const Egqseqno egqseqno;

MADE_EARLY const Cseqno cseqno;

} // namespace eg
