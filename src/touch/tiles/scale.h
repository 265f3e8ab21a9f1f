// The one retry loop over the scale behind `zqmscomqty`.
#pragma once

#include "touch/tiles/host.h"

namespace touch::tiles {

/// What one answer of the scale weighs; 0 when it gives no weight.
using WeightOf = std::function<Decimal(const QString& answer)>;

/// Reads up to `tries` answers (at least 1) from the scale on `port`, each read by `weightOf`, and gives the first
/// weight above 0; 0 when none is, or there is no scale. A weight below 0, or one that a sale line's quantity cannot
/// hold, is no reading. All the tries together wait at most the host's `scaleWaitMs`; when that cuts them short, the
/// log says so.
Decimal readScale(SalesHost& host, int tries, int port, const WeightOf& weightOf);
/// The same with the tries of setting 0/177 (two digits, 0 or blank is 1) and the port of 0/174 (two digits).
Decimal readScale(SalesHost& host, const WeightOf& weightOf);

} // namespace touch::tiles
