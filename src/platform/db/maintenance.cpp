/*
 * Passes upkeep on to the engine's connection, holding exclusive use until a reindex or pack
 * returns; a check that throws Damaged gives that message as its finding.
 */
#include "platform/db/maintenance.h"

#include "platform/db/engine/connection.h"

namespace db {

void reindex(Database& database, const Table& table) {
    const ExclusiveUse exclusive(database);
    database.connection().reindex(table.name());
}

void pack(Database& database) {
    const ExclusiveUse exclusive(database);
    database.connection().compact();
}

QStringList findDamage(Database& database) {
    try {
        return database.connection().findDamage();
    } catch (const Damaged& damage) {
        return {damage.message()};
    }
}

} // namespace db
