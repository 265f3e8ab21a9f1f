// What each group of the analysis screens registers.
#pragma once

namespace analysis {

void registerRankings();
void registerProjectReports();
void registerProjectTotals();

} // namespace analysis
