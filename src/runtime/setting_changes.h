// Which characters of the parameter strings have changed since a snapshot.
#pragma once

#include <QString>

namespace rt {

/// "INIT" takes the snapshot of the strings 1 to 9 and 0. "COMP" gives the differences from it, as "<參2>  17:0/1,",
/// and shows them where that is set. Before the first snapshot of a run, the strings are compared with zeros.
QString chksysMark(const QString& action);

} // namespace rt
