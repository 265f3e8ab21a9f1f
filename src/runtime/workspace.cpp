/*
 * Gives scripts one way to work with database tables and with temporary tables held in memory.
 * Each call reduces the name to an alias, and a temporary table of that alias comes before a
 * database table. Changes to the database go through one shared transaction, which begins with the
 * first lock and lasts until it is committed by `unlockdb` or dropped by `abandon`; temporary
 * tables take no part in it.
 */
#include "runtime/workspace.h"

#include "data/catalogs.h"
#include "runtime/log.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "runtime/temporary.h"
#include "runtime/workstation.h"

#include <QRegularExpression>

namespace rt {
namespace {

// The key for temporary tables: folder and everything from the first dot are cut, so
// `C:\tmp\_ABC.dbf` gives `_abc`.
QString aliasOf(const QString& name) {
    return QFileInfo(name.trimmed().replace('\\', '/')).baseName().toLower();
}

// Reads one clause: `qty N(8,2)` gives the number `qty` of width 8 with 2 decimals. NULL and NOT
// NULL are accepted but have no effect.
db::ColumnDefinition parseField(const QString& clause) {
    static const QRegularExpression form(
        R"(^\s*([A-Za-z_]\w*)\s+([CNDMILT])\s*(?:\(\s*(\d{1,3})\s*(?:,\s*(\d)\s*)?\))?(?:\s*(?:NOT\s+)?NULL)?\s*$)",
        QRegularExpression::CaseInsensitiveOption);
    static const std::map<QString, db::Type> types{
        {"C", db::Type::Text},    {"N", db::Type::Number},  {"D", db::Type::Date},     {"M", db::Type::Memo},
        {"I", db::Type::Integer}, {"L", db::Type::Logical}, {"T", db::Type::DateTime},
    };
    const QRegularExpressionMatch match = form.match(clause);
    const QString letter = match.captured(2).toUpper();
    const int width = letter == "I" ? 10 : match.captured(3).toInt();
    // This must come before `types.at`, which would throw another exception for the empty letter
    // of a failed match. Text and numbers need a width; the other types do without.
    if (!match.hasMatch() || ((letter == "C" || letter == "N") && width == 0))
        throw Error(QString("無法辨識欄位定義 %1").arg(clause));
    return {match.captured(1).toLower(), types.at(letter), width, match.captured(4).toInt()};
}

} // namespace

const db::Table* findTable(const QString& name) {
    const QString wanted = name.trimmed().toLower();
    // The first match wins: within a catalog tables come before views, and the log table is tried
    // last. Names are compared in lower case.
    for (const db::Catalog* catalog : data::catalogs()) {
        for (const db::Table* table : catalog->tables)
            if (table->name() == wanted)
                return table;
        for (const db::View* view : catalog->views)
            if (view->name == wanted)
                return &view->table;
    }
    return wanted == syszqlog.name() ? &syszqlog : nullptr;
}

const db::Column& fieldOf(const db::Table& table, const QString& name) {
    const db::Column* field = table.findColumn(name.trimmed());
    if (!field)
        throw Error(QString("資料表 %1 沒有欄位 %2").arg(table.name(), name.trimmed()));
    return *field;
}

QString Workspace::createdbf(const QString& path, const QStringList& fields) {
    const QString alias = aliasOf(path);
    std::vector<db::ColumnDefinition> columns;
    // All clauses are parsed before anything is stored, so a bad one leaves the workspace as it
    // was. A temporary table that already has this alias is replaced and loses its rows.
    for (const QString& clause : fields)
        columns.push_back(parseField(clause));
    // One name for all, so that every table of this structure shares one shape.
    m_temporaries[alias] = {&db::Table::adHoc("temporary", columns), {}};
    m_open.insert(alias);
    return alias;
}

QString Workspace::openfile(const QString& name) {
    // Called only for its Error when there is no such table.
    table(name);
    return *m_open.insert(aliasOf(name)).first;
}

QString Workspace::openonly(const QString& name) {
    if (m_open.contains(name.trimmed().toLower())) {
        unlockdb(); // nobody waits for us while the message stands
        warn(tr("檔案使用中", "File in use") + '(' + name.trimmed() + ')');
        return {};
    }
    lockfdb(name);
    // Remembered so that `close` of this table also ends the transaction.
    if (!isTemporary(name))
        m_exclusive = aliasOf(name);
    return openfile(name);
}

void Workspace::close(const QString& name) {
    m_open.erase(aliasOf(name));
    // Closing the exclusively opened table commits; closing another leaves the transaction
    // running. The rows of a temporary table survive closing.
    if (m_exclusive == aliasOf(name))
        unlockdb();
}

void Workspace::erasetemp(const QString& name) {
    m_open.erase(name.trimmed().toLower());
    m_temporaries.erase(aliasOf(name));
    // A script can also say where the temporary folder is, so only a name that `tempfile` could give is erased.
    static const QRegularExpression temporaryName(R"(^_[0-9a-z]{9}(\d{6})?$)");
    // Only the alias is joined to the temporary folder, so a path elsewhere in `name` has no
    // effect. The alias is in lower case, which `rt::erasetemp` allows for.
    if (const QString alias = aliasOf(name); alias.contains(temporaryName))
        rt::erasetemp(QDir(tempFolder()).filePath(alias));
}

void Workspace::lockfdb(const QString& name) {
    // An unknown name throws here, before a transaction begins. One that is already held serves
    // further tables too.
    table(name);
    if (!m_lock && !isTemporary(name))
        m_lock.emplace(database());
}

void Workspace::lockrdb(const QString& name) {
    database().onLockWait(LockWait(LockWait::For::Row));
    // Restores the usual lock wait even when `lockfdb` throws.
    const auto restore = qScopeGuard([] { database().onLockWait(LockWait()); });
    lockfdb(name);
}

// Lets go of the transaction without committing it.
void Workspace::abandon() {
    m_exclusive.clear();
    m_lock.reset();
}

void Workspace::unlockdb() {
    // Runs after the commit, and also when that throws, so a failed commit does not leave the lock
    // held.
    const auto release = qScopeGuard([this] { abandon(); });
    if (m_lock)
        m_lock->commit();
}

db::RowId Workspace::appenddb(const QString& name) {
    db::Row row(table(name));
    if (!isTemporary(name)) {
        // The transaction stays open after the insert, until `unlockdb`.
        lockrdb(name);
        return m_lock->insert(row);
    }
    db::Rows& held = m_temporaries.at(aliasOf(name)).rows;
    // The id of a temporary row is its position counted from 1, on which `replace` relies: row 3
    // is `held[2]`.
    row.setId(std::ssize(held) + 1);
    return held.emplace_back(std::move(row)).id();
}

void Workspace::replace(const QString& name, db::RowId id, const std::function<void(db::Row&)>& change) {
    const auto missing = [&] { return Error(QString("資料表 %1 沒有第 %2 筆記錄").arg(name).arg(id)); };
    if (isTemporary(name)) {
        db::Rows& held = m_temporaries.at(aliasOf(name)).rows;
        if (id < 1 || id > std::ssize(held))
            throw missing();
        return change(held[id - 1]);
    }
    std::optional<db::Transaction> own;
    // Under a held lock the change waits for `unlockdb`. Otherwise it gets a transaction of its
    // own, committed below, or dropped uncommitted if `change` throws.
    db::Transaction& transaction = m_lock ? *m_lock : own.emplace(database());
    db::Row wanted(table(name));
    wanted.setId(id);
    // Read again by id inside the transaction, so that the change starts from the row as now
    // stored; `update` gets both versions.
    const std::optional<db::Row> stored = database().reread(wanted);
    if (!stored)
        throw missing();
    db::Row edited = *stored;
    change(edited);
    transaction.update(*stored, edited);
    if (own)
        own->commit();
}

const db::Table& Workspace::table(const QString& name) const {
    const db::Table* found = isTemporary(name) ? m_temporaries.at(aliasOf(name)).table : findTable(aliasOf(name));
    if (!found)
        throw Error(QString("資料表 %1 不存在").arg(name.trimmed()));
    return *found;
}

db::Rows Workspace::rows(const QString& name, const db::Condition& condition, std::optional<int> most) const {
    if (!isTemporary(name)) {
        const db::Query query = db::from(table(name)).where(condition);
        return database().rows(most ? query.limit(*most) : query);
    }
    db::Rows found;
    for (const db::Row& row : m_temporaries.at(aliasOf(name)).rows)
        if (std::ssize(found) != most && condition.matches(row))
            found.push_back(row);
    return found;
}

bool Workspace::isTemporary(const QString& name) const {
    return m_temporaries.contains(aliasOf(name));
}

} // namespace rt
