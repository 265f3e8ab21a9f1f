// A firm's program folder on the engine under test, and the processes that work in it.
#pragma once

#include "audit.h"
#include "platform/db/dataset.h"
#include "server.h"

#include <deque>

namespace stress {

/// An environment variable's number, by which a long run is asked for; see docs/stress.md.
int countFrom(const char* variable, int usual);
/// QUENTREL_STRESS_SEED. It fixes what each clerk would like to do; who comes first is up to the machine.
unsigned seed();
void pauseUpTo(int milliseconds, Dice& dice);

/// A running stress_clerk.
class Clerk {
public:
    Clerk(const QStringList& arguments, QString diaryFile);

    Diary diary() const;
    /// Until `times` lines of the diary begin with the word.
    void waitFor(const QString& word, int times = 1);
    /// Tells whether it has ended of itself, and well.
    bool waitForEnd();
    /// Lets it finish the save in hand.
    bool dismiss();
    void kill();

private:
    QString m_diaryFile;
    QProcess m_process;
};

/// What a backup, a restore or a structure update (`task`) writes: the backup's folder, or the firm's data.
struct MaintenanceTarget {
    QString task;
    QString backup;
    /// Starts the program, lets the function use the data, and ends it.
    std::function<void(const std::function<void(db::Database&)>&)> use;
    /// What the engine's own check finds.
    std::function<QStringList(db::Database&)> damage;

    /// Every row of every table, with the names of the fields that the tables really have; the check must find
    /// nothing.
    QStringList contents() const;
    /// Puts the target out of date at both ends of the catalogues, in a way that the task undoes, and gives its
    /// contents then.
    QStringList age() const;
};

class Site {
public:
    /// A first start in a new folder below `parent`. The test is one of its workstations only within `inspect`.
    explicit Site(const QString& parent = QDir::tempPath());

    QString path(const QString& relative) const { return m_folder.filePath(relative); }
    /// Only on PostgreSQL.
    std::optional<Server>& server() { return m_server; }

    Clerk& hire(unsigned seed, int operations = std::numeric_limits<int>::max());
    Clerk& start(const QStringList& task);
    /// The diaries of all who were hired.
    Diary diaries() const;

    /// Starts the program, lets `look` use the data, and ends it.
    void inspect(const std::function<void(db::Database&)>& look);
    /// What the engine's own check finds.
    QStringList damage(db::Database& database) const;
    /// Starts the program and gives all that the engine's check and the audit find wrong.
    QStringList findings();

private:
    QTemporaryDir m_folder;
    QTemporaryDir m_diaries; // apart, since the folder's disk may be full
    std::optional<Server> m_server;
    std::deque<Clerk> m_clerks;
};

} // namespace stress
