// The print screens of one project or a range of projects: profit, purchases against sales, cost and purchases.
#include "analysis/screens/registration.h"

namespace analysis {

void registerProjectReports() {}

} // namespace analysis
