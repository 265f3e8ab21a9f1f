// Tables by name, for scripts and typed commands. Screens and rules use the declared tables instead.
#pragma once

#include "platform/db/database.h"

#include <map>
#include <set>

namespace rt {

/// A stored table by its own name or that of one of its views, in any letter case; null when there is none.
const db::Table* findTable(const QString& name);
/// Throws Error when the table has no such field.
const db::Column& fieldOf(const db::Table& table, const QString& name);

/// The tables that one script has opened or made, and the write lock while it holds that. A table is known by its
/// alias: its name, or the stem of its path. Stored tables can be read without being opened. Failures throw Error.
class Workspace {
public:
    /// Makes and opens a temporary table, whose rows stay in memory. A field reads like "tradeqty N(13,4) NULL".
    QString createdbf(const QString& path, const QStringList& fields);
    QString openfile(const QString& name);
    /// Opens the table and keeps other workstations from writing until it is closed. When it is open here already,
    /// tells the user so and answers empty text.
    QString openonly(const QString& name);
    void close(const QString& name);
    /// Forgets a temporary table and deletes the files of that name in the temporary folder.
    void erasetemp(const QString& name);

    /// There is one write lock, so locking a table or a row of it differs only in what a long wait says. A temporary
    /// table needs none.
    void lockfdb(const QString& name);
    void lockrdb(const QString& name);
    /// Stores what was written under the lock, and releases it.
    void unlockdb();
    /// Releases the lock and stores nothing.
    void abandon();

    /// Locks the table and adds a blank row.
    db::RowId appenddb(const QString& name);
    void replace(const QString& name, db::RowId id, const std::function<void(db::Row&)>& change);

    const db::Table& table(const QString& name) const;
    /// In stored order.
    db::Rows rows(const QString& name, const db::Condition& condition = {}, std::optional<int> most = {}) const;

private:
    struct Temporary {
        const db::Table* table;
        db::Rows rows;
    };
    bool isTemporary(const QString& name) const;

    std::map<QString, Temporary> m_temporaries;
    std::set<QString> m_open;
    QString m_exclusive;
    std::optional<db::Transaction> m_lock;
};

} // namespace rt
