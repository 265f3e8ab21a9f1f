// The windows of the master data: customers, goods, suppliers, the code tables, and the pickers that others use.
#pragma once

namespace masterdata {

void registerScreens();

} // namespace masterdata
