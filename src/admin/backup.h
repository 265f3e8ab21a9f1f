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
/// exclusive use, and so may throw db::InUse. A data file that is too damaged to open is kept in bak/damaged_<time>.
void restore(const QString& source, const QString& target);

/// Throws db::Refusal for a pair of folders between which nothing may be copied.
void checkFolders(const QString& source, const QString& target);
/// Whether a copy into the folder would erase files that are neither this system's data nor an earlier backup.
bool holdsOtherFiles(const QString& target);

} // namespace admin
