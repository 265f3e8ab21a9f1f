// The screens of the analysis reports: ranked statistics, profit estimates, job cost and the project totals export.
#pragma once

namespace analysis {

void registerScreens();

} // namespace analysis
