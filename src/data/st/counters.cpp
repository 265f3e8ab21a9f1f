/*
 * Defines the six counter tables, which have no views and do not depend on each other.
 */
#include "data/st/counters.h"

#include "data/early.h"

namespace st {

MADE_EARLY const Baseqno baseqno;

MADE_EARLY const Stseqno stseqno;

MADE_EARLY const Iseqno iseqno;

MADE_EARLY const Oseqno oseqno;

MADE_EARLY const Ctmkseq ctmkseq;

MADE_EARLY const Goodkseq goodkseq;

} // namespace st
