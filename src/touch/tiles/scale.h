// The one retry loop over the scale behind `zqmscomqty`.
#pragma once

#include "touch/tiles/host.h"

namespace touch::tiles {

/// Reads up to the attempts of setting 0/177 (two digits, 0 or blank is 1) from the port of 0/174 (two digits),
/// each answer read by `weightOf`, and gives the first weight that is not 0; 0 when none is, or no scale.
Decimal readScale(SalesHost& host, const std::function<Decimal(const QString& answer)>& weightOf);

} // namespace touch::tiles
