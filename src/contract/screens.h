// The contract screen with its windows, the contract pickers and queries that other screens use, and the reports.
#pragma once

namespace contract {

void registerScreens();

} // namespace contract
