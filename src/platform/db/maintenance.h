// Upkeep of the stored data. None of it may run within a transaction.
#pragma once

#include "platform/db/database.h"

namespace db {

/// Rebuilds the table's indexes. It takes exclusive use, and so may throw InUse.
void reindex(Database& database, const Table& table);
/// Gives back the space of deleted rows, for all tables at once. It takes exclusive use too.
void pack(Database& database);
/// What the engine's own check finds wrong; nothing when the data is sound.
QStringList findDamage(Database& database);

} // namespace db
