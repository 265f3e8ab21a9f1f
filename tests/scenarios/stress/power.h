// A file layer that behaves as a disk does when the power goes: what was written and not yet synced may be lost, whole
// or in part. Installed as SQLite's default, and in place of the calls through which the program writes its own files,
// so that every connection and every maintenance copy of this process goes through it.
//
// Writes reach the file at once, as they would the system's cache, so that the program and the files it renames see
// what they wrote; the layer keeps what each unsynced write replaced. A name made, removed or renamed lasts only once
// its folder is synced: SQLite syncs the folder of a journal at the journal's first sync, and, when asked to, at its
// removal. At the cut, every name whose folder has not been synced since is as it was before, and every file's
// unsynced writes land, vanish or tear sector by sector, at random; from then on every read, write, sync and delete
// fails until `restore`.
#pragma once

#include "kinds.h"

namespace stress::power {

/// Makes the layer the default. Once is enough; later calls do nothing.
void install();

/// From now, counts the writes and syncs of files and folders that reach the layer, and cuts the power at the `event`th
/// of them.
void cutAt(int event, unsigned seed);
/// Cuts the power at once, unless it is off already.
void cutNow();
/// Stops counting; what was not synced is kept as it is.
void disarm();
/// The events counted since the last `cutAt`.
int events();
bool isOff();

/// Switches the power back on, as after a restart: nothing that was written before is still pending. Every connection
/// must have been closed.
void restore();

} // namespace stress::power
