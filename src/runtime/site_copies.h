// The site's own copies of the shipped layouts and scripts (rpt/, prg/), and how they follow an update of the program.
//
// Each of those folders keeps `shipped.txt`: for each file, the fingerprint of what the program last gave the site. A
// copy that still has it, or that equals a version that a program before that file gave, was never changed by the
// site, and becomes the program's own; any other copy is the site's and stays.
#pragma once

#include <QStringList>

namespace rt {

/// Copies out what the site lacks and brings the copies that it never changed up to the program's own, and gives the
/// copies that the site changed and that newly differ from the program's, for `logSiteCopies`. A folder that cannot
/// be written is left as it is: the search path still leads to the shipped files. It touches files alone, and so may
/// run on another thread while the data opens.
QStringList updateSiteCopies();
/// Writes the copies that `updateSiteCopies` found newly differing to the operation log, once.
void logSiteCopies(const QStringList& differing);

/// Those of `files` ("rpt/rpquot.json", "prg\\scr_quot.js") of which the site has a copy that differs from the
/// program's own, as they were given.
QStringList differingSiteCopies(const QStringList& files);

} // namespace rt
