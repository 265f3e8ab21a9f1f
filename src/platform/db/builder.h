// Makes the tables and tags of a catalogue. Views are queries that the program holds, so nothing is stored for them.
#pragma once

#include "platform/db/database.h"

namespace db {

using Catalogs = std::vector<const Catalog*>;
/// Shows a passing note, which replaces the one before. A transaction may be open: it must not use the database.
using Notes = std::function<void(const QString& note)>;

/// Replaces the catalogue's tables by empty ones, all or none. It takes exclusive use, and so may throw InUse.
void build(Database& database, const Catalog& catalog, const Notes& notes = {});

/// Makes the tables and tags that are not there yet and leaves the rest alone. Every start calls it: it takes no lock
/// when nothing is missing, and two workstations may call it at once.
void createMissing(Database& database, const Catalogs& catalogs);
void createMissingTables(Database& database, const std::vector<const Table*>& tables);

std::vector<const Table*> tablesOf(const Catalogs& catalogs);

} // namespace db
