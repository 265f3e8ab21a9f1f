// The project totals export.
#include "analysis/screens/registration.h"

namespace analysis {

void registerProjectTotals() {}

} // namespace analysis
