/*
 * Defines the shared objects of the three counter tables, without views.
 */
#include "data/cr/counters.h"

#include "data/early.h"

namespace cr {

MADE_EARLY const Crseqno crseqno;

MADE_EARLY const Sveseqno sveseqno;

MADE_EARLY const Crwkseqno crwkseqno;

} // namespace cr
