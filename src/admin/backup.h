// Backup and restore. A backup is a plain folder: quentrel.sqlite, whichever engine the data came from, the memory
// file, and whatever else lies in the data folder.
//
// What is wrong with the folders or their data throws db::Refusal, and any other failure Error. The target is then as
// it was.
#pragma once

#include "admin/staging.h"

namespace admin {

/// Gathers one moment's state of the firm's data, while others may go on working, and checks it.
void stageData(Staging& staging);
void stageMemoryFile(Staging& staging);

/// Afterwards the target's files are those of the source, and the memory file.
void backUp(const QString& source, const QString& target);
/// Backs the firm's data up into a new folder bak/<yyyymmdd>_<hhmmss>, and gives that.
QString makeDatedCopy();

/// Puts the source's data into the target and its memory file, if it has one, into the program folder. It takes
/// exclusive use, and so may throw db::InUse. The firm's data is first kept in a dated copy; a data file that is too
/// damaged to open, in bak/damaged_<time>. While the login stays on, so do the present users if the source has none.
/// A folder of text files that cannot be checked is taken only on the clerk's yes; false, with nothing changed, on no.
bool restore(const QString& source, const QString& target);

/// Throws db::Refusal for a pair of folders between which nothing may be copied.
void checkFolders(const QString& source, const QString& target);
/// Whether a copy into the folder would erase files that are neither this system's data nor an earlier backup.
bool holdsOtherFiles(const QString& target);
/// Whether an earlier backup would give way to an empty firm, such as the program starts when its data file is lost.
bool wouldEmptyBackup(const QString& source, const QString& target);

} // namespace admin
