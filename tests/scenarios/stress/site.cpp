/*
 * Sets up a firm's folder, on PostgreSQL together with a server, and runs clerks in it as separate
 * processes. Each clerk's standard output is its diary, a file that this process reads to wait for
 * a word and, in the end, to audit the data against what was noted. The test's own process opens
 * the data only within Site::inspect, which starts the program and shuts it down again; the
 * constructor uses it to fill the folder before a clerk can be hired.
 */
#include "site.h"

#include "data/catalogs.h"
#include "platform/db/dataset.h"
#include "platform/db/maintenance.h"
#include "platform/os/files.h"
#include "runtime/workstation.h"
#include "support/data/temporary_data.h"

#include <QScopeGuard>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>

namespace stress {

// A variable that is set but holds no number gives 0, not the usual value.
int countFrom(const char* variable, int usual) {
    return qEnvironmentVariableIsSet(variable) ? qEnvironmentVariableIntValue(variable) : usual;
}

unsigned seed() {
    constexpr unsigned roomForClerks = 100'000;
    // Seed 1 starts at 100,000 and seed 2 at 200,000, which leaves room to add a clerk's number
    // without meeting the next seed's range.
    return countFrom("QUENTREL_STRESS_SEED", 1) * roomForClerks;
}

void pauseUpTo(int milliseconds, Dice& dice) {
    QThread::usleep(dice.below(milliseconds * 1000 + 1));
}

QStringList MaintenanceTarget::contents() const {
    QStringList contents;
    use([&](db::Database& database) {
        EXPECT_EQ(damage(database), QStringList());
        const auto data = task == "backup" ? db::DataSet::inFolder(backup) : db::DataSet::at(database.location());
        for (const db::Table* table : data->tables()) {
            data->read(*table, [&](const db::Rows& rows) {
                for (const db::Row& row : rows) {
                    QString& text = contents.emplace_back(table->name() + u' ' + QString::number(row.id()));
                    for (const db::Column& field : table->columns())
                        text += u' ' + field.name() + u'=' + row.value(field).toString();
                }
            });
            // A line for the table itself, so that an empty table differs from a missing one.
            contents << table->name();
        }
    });
    // Makes the result independent of the order in which the rows are read.
    contents.sort();
    return contents;
}

QStringList MaintenanceTarget::age() const {
    use([&](db::Database& database) {
        // Holds the opened backup while aged refers to it, and lets go of it before contents()
        // reads the folder.
        std::optional<db::Database> copy;
        db::Database& aged = task == "backup" ? copy.emplace(db::Location::inFolder(backup)) : database;
        const auto tables = db::tablesOf(data::catalogs());
        for (const db::Table* table : {tables.front(), &bills.header.table, tables.back()})
            test::executeSql(aged, "ALTER TABLE " + table->name() + " ADD COLUMN obsolete text NOT NULL DEFAULT ''");
        // A structure update would not bring deleted rows back.
        if (task != "update")
            test::executeSql(aged, "DELETE FROM debtitem");
    });
    return contents();
}

Clerk::Clerk(const QStringList& arguments, QString diaryFile) : m_diaryFile(std::move(diaryFile)) {
    m_process.setStandardOutputFile(m_diaryFile);
    m_process.setStandardErrorFile(m_diaryFile + ".errors");
    m_process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    m_process.start(QCoreApplication::applicationDirPath() + "/stress_clerk", arguments);
    if (!m_process.waitForStarted())
        throw Error(m_process.errorString());
}

Diary Clerk::diary() const {
    QStringList lines = QString::fromUtf8(os::readFile(m_diaryFile)).split(u'\n');
    lines.removeLast(); // empty, or not yet whole
    Diary diary;
    for (const QString& line : lines)
        diary.push_back(line.split(u'\t'));
    return diary;
}

void Clerk::waitFor(const QString& word, int times) {
    const auto isNoted = [&] {
        // Asked before the diary is read: a clerk that notes the word and ends in between would
        // otherwise count as one that ended without it.
        const bool ended = m_process.state() == QProcess::NotRunning || m_process.waitForFinished(0);
        const bool noted = count(diary(), word) >= times;
        if (ended && !noted)
            throw Error("A clerk has ended: " + os::readFile(m_diaryFile).right(300) +
                        os::readFile(m_diaryFile + ".errors"));
        return noted;
    };
    waitUntil(isNoted, "a clerk noted " + word);
}

bool Clerk::waitForEnd() {
    // Without a time limit, so a clerk with endless work has to be dismissed or killed instead.
    m_process.waitForFinished(-1);
    return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
}

bool Clerk::dismiss() {
    m_process.terminate();
    return waitForEnd();
}

void Clerk::kill() {
    m_process.kill();
    m_process.waitForFinished(-1);
}

Site::Site(const QString& parent) : m_folder(parent + "/quentrel-site-XXXXXX") {
    // The settings must lie in the folder before the first start below.
    if (test::onPostgres())
        os::writeFile(path("quentrel.ini"), Server::configuration(m_server.emplace(parent).port()));
    inspect([](db::Database& database) {
        installWitness(database);
        db::Transaction transaction(database);
        for (const db::Row& row : tradingFirm())
            transaction.insert(row);
        transaction.commit();
    });
}

Clerk& Site::hire(unsigned seed, int operations) {
    return start({"work", QString::number(seed), QString::number(operations)});
}

Clerk& Site::start(const QStringList& task) {
    // The number of clerks so far names the file: 0, 1, 2. The deque keeps references to earlier
    // clerks valid as more are added.
    const QString diary = m_diaries.filePath(QString::number(m_clerks.size()));
    return m_clerks.emplace_back(QStringList{m_folder.path()} + task, diary);
}

Diary Site::diaries() const {
    Diary all;
    for (const Clerk& clerk : m_clerks)
        std::ranges::move(clerk.diary(), std::back_inserter(all));
    return all;
}

void Site::inspect(const std::function<void(db::Database&)>& look) {
    // Set before the start, so that the shutdown also follows a start that fails or a look that
    // throws.
    const auto end = qScopeGuard([] { rt::init(rt::Load::Shutdown); });
    const auto starts = [this] {
        try {
            return rt::init(rt::Load::StartUp, {.folder = m_folder.path()});
        } catch (const db::InUse&) {
            return false; // a server keeps the locks of a killed program until the statement in hand is over
        }
    };
    waitUntil(starts, "the program started");
    look(rt::database());
}

QStringList Site::damage(db::Database& database) const {
    return m_server ? m_server->damage() : db::findDamage(database);
}

QStringList Site::findings() {
    QStringList found;
    inspect([&](db::Database& database) { found = damage(database) + audit(database, diaries()); });
    return found;
}

} // namespace stress
