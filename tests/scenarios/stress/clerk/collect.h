// A cashier at the counter of the stress tests, who takes cash for stored sales:
//
//     stress_clerk <program folder> collect <gate file> <cash handed> <tries> <sale number>...
//
// Once the gate file is there, it hands the cash for each sale in turn, `tries` times. Its diary, with tabs between:
//
//     took <sale> <taken> <change>        a receipt is stored
//     refused|failed <sale> <message>
//     cut <sale> <message>                the data could not be reached; it will try again
//     closed                              all sales are done
#pragma once

#include <QStringList>

namespace stress {

void collect(const QStringList& task);

} // namespace stress
