/*
 * Defines the one shared object that describes the counter table.
 */
#include "data/sa/counters.h"

#include "data/early.h"

namespace sa {

MADE_EARLY const Saseqno saseqno;

} // namespace sa
