// Maintenance and structure update of all six databases. Both take exclusive use, and so may throw db::InUse.
#pragma once

#include <QString>

#include <functional>

namespace admin {

using Progress = std::function<void(int done, int total)>;

/// Packs and re-indexes every table but those of the users. The answer ZAP empties them, after a dated copy. True.
bool maintain(const QString& answer, const Progress& progress);

/// Makes a dated copy, builds every table anew and fills it as the answer says: BAK\ with the present rows, SMP\ with
/// the sample firm, NEW with none, and any other with those of that folder. A failure leaves the data as it was.
/// While the login is on, the present users stay if the source brings none. False, with nothing changed, when the
/// clerk would not take a folder whose files cannot be checked.
bool updateStructure(const QString& answer, const Progress& progress);

/// Keeps the first row of each slip number in the folder's `outp`, all or nothing, so that an update can take it.
void dropRepeatedSlips(const QString& folder);

} // namespace admin
