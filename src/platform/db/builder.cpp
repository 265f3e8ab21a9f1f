#include "platform/db/builder.h"

#include "platform/db/engine/statements.h"
#include "platform/db/engine/structure.h"

namespace db {
namespace {

void createWithTags(Connection& connection, const Table& table) {
    createTable(connection, table);
    for (const Tag* tag : table.tags())
        createIndex(connection, table, *tag);
}

bool isComplete(const Table& table, const StoredNames& stored) {
    return stored.tables.contains(table.name(), Qt::CaseInsensitive) &&
           std::ranges::all_of(table.tags(),
                               [&](const Tag* tag) { return stored.indexes.contains(indexName(table, *tag)); });
}

/// A tag that an older table has no fields for, or whose key its rows repeat, waits for the structure update. It must
/// not stop the program from starting, since that is where the update is run.
void addMissingTags(Connection& connection, const Table& table, const StoredNames& stored) {
    const Table* actual = storedTable(connection, table.name());
    const auto isStored = [&](const Column& column) {
        const Column* found = actual ? actual->findColumn(column.name()) : nullptr;
        return found && found->type() == column.type();
    };
    for (const Tag* tag : table.tags()) {
        if (stored.indexes.contains(indexName(table, *tag)) || !std::ranges::all_of(tag->columns, isStored))
            continue;
        try {
            connection.underSavepoint([&] { createIndex(connection, table, *tag); });
        } catch (const RepeatedKey& repeated) {
            qWarning().noquote() << repeated.message();
        }
    }
}

void complete(Connection& connection, const std::vector<const Table*>& tables) {
    const StoredNames stored = storedNames(connection);
    for (const Table* table : tables) {
        if (!stored.tables.contains(table->name(), Qt::CaseInsensitive))
            createWithTags(connection, *table);
        else if (!isComplete(*table, stored))
            addMissingTags(connection, *table, stored);
    }
}

} // namespace

void buildTables(Connection& connection, const Catalog& catalog, const Notes& notes) {
    const Notes note = notes ? notes : [](const QString&) {};
    note("Creating database...");
    for (const Table* table : catalog.tables) {
        note("Creating table " + table->name().toUpper() + "...");
        dropTable(connection, table->name());
        createWithTags(connection, *table);
    }
    for (const View* view : catalog.views)
        note("Creating view " + view->name.toUpper() + "...");
}

void build(Database& database, const Catalog& catalog, const Notes& notes) {
    const ExclusiveUse exclusive(database);
    Transaction transaction(database);
    buildTables(database.connection(), catalog, notes);
    transaction.commit();
    if (notes)
        notes(finishedNote);
}

void createMissing(Database& database, const Catalogs& catalogs) {
    createMissingTables(database, tablesOf(catalogs));
}

void createMissingTables(Database& database, const std::vector<const Table*>& tables) {
    const StoredNames stored = storedNames(database.connection());
    if (std::ranges::all_of(tables, [&](const Table* table) { return isComplete(*table, stored); }))
        return;
    if (database.inTransaction())
        return complete(database.connection(), tables);
    // Under the lock it looks again, since another workstation may have been first.
    Transaction transaction(database);
    complete(database.connection(), tables);
    transaction.commit();
}

std::vector<const Table*> tablesOf(const Catalogs& catalogs) {
    std::vector<const Table*> tables;
    for (const Catalog* catalog : catalogs)
        tables.insert(tables.end(), catalog->tables.begin(), catalog->tables.end());
    return tables;
}

} // namespace db
