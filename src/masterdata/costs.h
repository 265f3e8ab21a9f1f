// The right to see what goods cost.
#pragma once

#include "platform/db/row.h"

namespace masterdata {

/// Everybody may while rights control is off.
bool maySeeCosts();

/// Clears the average cost, the standard cost and the lowest deal price of a goods row.
void withholdCosts(db::Row& item);

} // namespace masterdata
