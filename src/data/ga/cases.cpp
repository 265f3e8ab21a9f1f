/*
 * Defines the one shared object that describes the project case table.
 */
#include "data/ga/cases.h"

#include "data/early.h"

namespace ga {

// The trailing underscore is needed because case is a C++ keyword.
MADE_EARLY const Case case_;

} // namespace ga
