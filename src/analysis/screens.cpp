/*
 * Registers the analysis screens group by group, each group through its own function.
 */
#include "analysis/screens.h"

#include "analysis/screens/registration.h"

namespace analysis {

void registerScreens() {
    registerRankings();
    registerProjectReports();
    registerProjectTotals();
}

} // namespace analysis
