#include "platform/db/copier.h"

#include "platform/db/engine/file_aside.h"
#include "platform/db/engine/statements.h"
#include "platform/db/engine/structure.h"

#include <QScopeGuard>

namespace db {
namespace {

using Adjust = std::function<void(Row&)>;
using Filling = std::function<void(Connection&)>;

constexpr size_t valuesPerStatement = 500;

bool isFile(const Location& location) {
    return location.engine == Location::Engine::Sqlite;
}

bool samePlace(const Location& a, const Location& b) {
    return a.engine == b.engine && (isFile(a) ? realPath(a.address) == realPath(b.address) : a.address == b.address);
}

/// Whether text means a value of the field's type exactly as it is written, rather than being taken for a blank, for
/// its first digits or its first ten characters, or having the characters that no field keeps (NUL among them)
/// changed.
bool reads(const Column& column, const Value& value) {
    if (value.kind() != Value::Kind::Text || value.isBlank())
        return true;
    switch (column.type()) {
    case Type::Number:
    case Type::Integer:
        return Decimal::parseExactly(value.text()).has_value();
    case Type::Date:
    case Type::DateTime:
        return !storedMoment(column, value.text()).isBlank();
    case Type::Logical:
        return value.text() == u"true" || value.text() == u"false";
    default:
        return column.converted(value).text() == value.text();
    }
}

/// Whether the field keeps the value as it is: what it means is of the field's type, and no character or digit of it
/// is cut or rounded away. Trailing blanks of text are not stored anywhere.
bool keepsExactly(const Column& column, const Value& value) {
    if (!reads(column, value) || !column.holds(value))
        return false;
    if (column.type() == Type::Number || column.type() == Type::Integer)
        return column.fitted(value).number() == column.converted(value).number();
    return true;
}

/// Stores rows of one shape in a table of another.
class Pourer {
public:
    Pourer(Connection& target, const Table& from, const Table& into, Adjust adjust)
        : m_target(target), m_blank(into), m_adjust(std::move(adjust)) {
        for (const Column& column : into.columns()) {
            if (const Column* source = from.findColumn(column.name()))
                m_fields.emplace_back(source, &column);
        }
    }

    void operator()(const Rows& page) const {
        const size_t batchSize = std::max<size_t>(valuesPerStatement / (m_blank.values().size() + 1), 1);
        Rows batch;
        for (const Row& row : page) {
            batch.push_back(reshaped(row));
            if (batch.size() == batchSize || &row == &page.back())
                m_target.change(insertStatement(m_target.dialect(), std::exchange(batch, {}), Identity::Kept));
        }
    }

private:
    Row reshaped(const Row& old) const {
        Row row = m_blank;
        for (const auto& [source, column] : m_fields) {
            const Value& value = old.value(*source);
            if (!keepsExactly(*column, value))
                refuseValue(*column, value);
            row.setValue(*column, value);
        }
        row.setId(old.id());
        if (m_adjust)
            m_adjust(row);
        return row;
    }

    Connection& m_target;
    Row m_blank;
    Adjust m_adjust;
    std::vector<std::pair<const Column*, const Column*>> m_fields;
};

void pour(DataSet& source, const Table& from, Connection& target, const Table& into, const Adjust& adjust = {}) {
    source.read(from, Pourer(target, from, into, adjust));
    target.afterLoading(into.name());
}

void inOneTransaction(Connection& connection, const Filling& fill) {
    connection.begin();
    const auto undo = qScopeGuard([&] { connection.rollBack(); });
    fill(connection);
    connection.commit();
}

void fillFile(const QString& file, const Filling& fill) {
    inOneTransaction(*Connection::open(Location::sqlite(file), Access::Scratch), fill);
}

/// What a replacement does, apart from where it does it.
class Replacement {
public:
    Replacement(const Catalogs& catalogs, DataSet* source, const CopyHooks& hooks)
        : m_catalogs(catalogs), m_tables(tablesOf(catalogs)), m_source(source), m_hooks(hooks) {}

    /// PostgreSQL changes structure within a transaction, so there the transaction is the place aside.
    void inPlace(Connection& connection) const {
        const auto forget = qScopeGuard([&] { connection.forgetStatements(); });
        inOneTransaction(connection, [&](Connection& target) { fill(target, connection); });
    }

    /// A new file, rather than a transaction in the old one, which may be the damaged one that is being restored.
    void aside(Connection& old) const {
        FileAside file(old.location().address);
        fillFile(file.path(), [&](Connection& target) {
            fill(target, old);
            carryOverOthers(old, target);
        });
        old.close();
        file.swapIn();
    }

private:
    bool isListed(const Table& table) const {
        return std::ranges::any_of(m_tables, [&](const Table* listed) {
            return listed->name().compare(table.name(), Qt::CaseInsensitive) == 0;
        });
    }

    const Table* inSource(const Table& table) const { return m_source ? m_source->findTable(table.name()) : nullptr; }

    void report(int done) const {
        if (m_hooks.progress)
            m_hooks.progress(done, static_cast<int>(m_tables.size()));
    }

    void fill(Connection& target, Connection& old) const {
        for (const Catalog* catalog : m_catalogs) {
            buildTables(target, *catalog, m_hooks.notes);
            if (m_hooks.notes)
                m_hooks.notes(finishedNote);
        }
        if (!m_source)
            return;
        int done = 0;
        report(done);
        for (const Table* table : m_tables) {
            if (const Table* from = inSource(*table))
                pour(*m_source, *from, target, *table, m_hooks.adjust);
            report(++done);
        }
        for (const Table* table : m_source->tables()) {
            if (!isListed(*table))
                bringUnlisted(*table, target, storedTable(old, table->name()));
        }
    }

    /// It keeps the structure that it has here, which is the one its reader made. Its tags return with `ensureTable`.
    void bringUnlisted(const Table& from, Connection& target, const Table* present) const {
        if (!present && !m_source->location())
            throw Refusal("資料檔 " + m_source->fileOf(from) + " 不是本系統的檔案,請將它移出目錄");
        const Table& into = present ? *present : from;
        dropTable(target, into.name());
        createTable(target, into);
        pour(*m_source, from, target, into, m_hooks.adjust);
    }

    void carryOverOthers(Connection& old, Connection& target) const {
        for (const Table* table : storedTables(old)) {
            if (isListed(*table) || inSource(*table))
                continue;
            createTable(target, *table);
            try {
                readPages(old, *table, Pourer(target, *table, *table, {}));
            } catch (const Damaged& damage) {
                // What could be read is kept; the rest must not stand in the way of the restore.
                qWarning().noquote() << table->name() << damage.message();
            }
        }
    }

    const Catalogs& m_catalogs;
    std::vector<const Table*> m_tables;
    DataSet* m_source;
    const CopyHooks& m_hooks;
};

void requireNoTransaction(const Database& database) {
    if (database.inTransaction())
        throw std::logic_error("the copier cannot run within a transaction");
}

void replace(Database& database, const Replacement& replacement) {
    requireNoTransaction(database);
    const ExclusiveUse exclusive(database);
    if (isFile(database.location()))
        replacement.aside(database.connection());
    else
        replacement.inPlace(database.connection());
}

} // namespace

void saveCopy(Database& database, const QString& folder) {
    requireNoTransaction(database);
    const Location target = Location::inFolder(folder);
    if (samePlace(target, database.location()))
        throw Failure("資料不可備份到它自己的目錄");
    if (folder.isEmpty() || !QDir().mkpath(folder))
        throw Failure("無法建立目錄 " + QDir::toNativeSeparators(folder));

    FileAside file(target.address);
    if (isFile(database.location())) {
        // Nobody can commit while a file is being read, and the engine's own copy is over soonest.
        database.connection().change({"VACUUM INTO ?", {file.path()}});
    } else {
        const auto source = DataSet::at(database.location());
        fillFile(file.path(), [&](Connection& copy) {
            for (const Table* table : source->tables()) {
                createTable(copy, *table);
                pour(*source, *table, copy, *table);
            }
        });
    }
    file.swapIn();
}

void replaceData(Database& database, const Catalogs& catalogs, DataSet& source, const CopyHooks& hooks) {
    if (source.location() && samePlace(*source.location(), database.location()))
        throw Failure("資料來源不可是使用中的資料本身");
    if (std::ranges::none_of(tablesOf(catalogs), [&](const Table* table) { return source.findTable(table->name()); }))
        throw Failure("來源中沒有本系統的資料");
    replace(database, Replacement(catalogs, &source, hooks));
}

void replaceByEmpty(Database& database, const Catalogs& catalogs, const CopyHooks& hooks) {
    replace(database, Replacement(catalogs, nullptr, hooks));
}

} // namespace db
