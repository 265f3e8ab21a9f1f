/*
 * Defines the case table and its progress table, linked by bookno.
 */
#include "data/eg/customercases.h"

#include "data/early.h"

namespace eg {

MADE_EARLY const Ctmcase ctmcase;
MADE_EARLY const Ctmhist ctmhist;

} // namespace eg
