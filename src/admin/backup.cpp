#include "admin/backup.h"

#include "admin/users.h"
#include "data/catalogs.h"
#include "platform/db/copier.h"
#include "platform/os/files.h"
#include "runtime/configuration.h"
#include "runtime/maintenance.h"
#include "runtime/memory_file.h"
#include "runtime/settings.h"
#include "runtime/workstation.h"

#include <QScopeGuard>

namespace admin {
namespace {

QString dataFileIn(const QString& folder) {
    return db::Location::inFolder(folder).address;
}

QString dataFileName() {
    return QFileInfo(dataFileIn(".")).fileName();
}

bool isDataFolder(const QString& folder) {
    return rt::isSameFolder(folder, rt::dataFolder());
}

/// The data file, with its journal and half-made successors.
QStringList engineFiles(const QString& folder) {
    return QDir(folder).entryList({dataFileName() + u'*'}, QDir::Files);
}

/// What a site keeps beside the data.
QStringList otherFiles(const QString& folder) {
    QStringList names = filesIn(folder);
    names.removeIf([](const QString& name) {
        return name.startsWith(dataFileName()) || name.compare(rt::memoryFileName, Qt::CaseInsensitive) == 0;
    });
    return names;
}

/// Null when the clerk would not take files that cannot be checked.
std::unique_ptr<db::DataSet> soundData(const QString& folder, bool asks = false) try {
    return asks ? rt::askedDataIn(folder) : db::DataSet::inFolder(folder);
} catch (const db::Failure& failure) {
    throw db::Refusal(failure.message());
}

/// `held` is the source's data, which nobody can write to the file while it is held.
void stageFolder(Staging& staging, const QString& source, const db::DataSet& held) {
    staging.copy(source, otherFiles(source));
    if (held.location())
        staging.copy(source, {dataFileName()});
}

void stageFolder(Staging& staging, const QString& source) {
    if (isDataFolder(source))
        return stageData(staging);
    stageFolder(staging, source, *soundData(source));
}

std::optional<QByteArray> memoryFileOf(const QString& folder) {
    const QString file = os::matchCase(folder, rt::memoryFileName);
    if (!QFile::exists(file))
        return std::nullopt;
    const QByteArray contents = os::readFile(file);
    try {
        rt::Memory::parse(contents);
    } catch (const Error&) {
        throw db::Refusal(QDir::toNativeSeparators(file) + " 已損毀;將它移走後,可以只還原資料");
    }
    return contents;
}

QString newFolderInBackups(const QString& prefix) {
    const auto named = [&](const QDateTime& time) {
        return QDir(rt::backupFolder()).filePath(prefix + time.toString("yyyyMMdd_HHmmss"));
    };
    QDateTime time = rt::now();
    while (QFileInfo::exists(named(time)))
        time = time.addSecs(1);
    return named(time);
}

void pourIn(db::DataSet& source) {
    db::replaceData(rt::database(), data::catalogs(), source, {.adjust = hashClearPassword});
}

bool dataFileOpens() try {
    rt::database();
    return true;
} catch (const db::Damaged&) {
    if (rt::dataLocation().engine != db::Location::Engine::Sqlite)
        throw;
    return false;
}

/// The damaged file returns if this fails, so that no workstation starts on empty data instead.
void pourInForDamagedFile(db::DataSet& source) {
    const QDir data(rt::dataFolder());
    const QDir kept(newFolderInBackups("damaged_"));
    os::makeFolder(kept.path());
    auto putBack = qScopeGuard([&] {
        rt::closeDatabase();
        for (const QString& name : filesIn(kept.path())) {
            QFile::remove(data.filePath(name));
            QFile::rename(kept.filePath(name), data.filePath(name));
        }
        QDir().rmdir(kept.path());
    });
    for (const QString& name : engineFiles(data.path())) {
        if (!QFile::rename(data.filePath(name), kept.filePath(name)))
            throw Error("無法移動 " + QDir::toNativeSeparators(data.filePath(name)));
    }
    pourIn(source);
    putBack.dismiss();
}

/// The two screens look alike, and a restore that was meant as a backup must not cost the work since the last one.
void pourInAfterCopy(db::DataSet& source, bool bringsSettings) {
    const db::ExclusiveUse exclusive(rt::database());
    db::Rows earlierAccounts;
    try {
        makeDatedCopy();
        if (!bringsSettings)
            earlierAccounts = accountsInForce(rt::database());
    } catch (const db::Damaged&) {
        // That is what the restore is for.
    }
    pourIn(source);
    keepLoginPossible(rt::database(), earlierAccounts);
}

void restoreFirmData(const QString& source, db::DataSet& rows, bool bringsSettings) {
    Staging staging(rt::dataFolder());
    if (rows.location()) // otherwise the files are the tables themselves, as text
        staging.copy(source, otherFiles(source));
    if (dataFileOpens())
        pourInAfterCopy(rows, bringsSettings);
    else
        pourInForDamagedFile(rows);
    staging.swapIn(engineFiles(rt::dataFolder()));
}

/// The target may be the data folder of another installation, whose workstations must be out too.
/// Without `rows`, the source is the firm's data.
void restoreElsewhere(const QString& source, const db::DataSet* rows, const QString& target) {
    Staging staging(target);
    if (rows)
        stageFolder(staging, source, *rows);
    else
        stageData(staging);
    std::optional<db::Database> present;
    std::optional<db::ExclusiveUse> exclusive;
    try {
        if (QFile::exists(dataFileIn(target)))
            exclusive.emplace(present.emplace(db::Location::inFolder(target)));
    } catch (const db::Damaged&) {
        // Nobody works on that.
    }
    staging.swapIn();
}

} // namespace

void stageData(Staging& staging) {
    db::saveCopy(rt::database(), staging.path());
    db::DataSet::inFolder(staging.path()); // throws for a damaged copy, which must not replace a sound one
    staging.copy(rt::dataFolder(), otherFiles(rt::dataFolder()));
}

void stageMemoryFile(Staging& staging) {
    if (const QFileInfo file(rt::programPath(rt::memoryFileName)); file.exists())
        staging.copy(file.path(), {file.fileName()});
}

void backUp(const QString& source, const QString& target) {
    checkFolders(source, target);
    if (isDataFolder(target))
        throw db::Refusal("備份不可存入使用中的資料目錄");
    Staging staging(target);
    stageFolder(staging, source);
    stageMemoryFile(staging);
    staging.swapIn();
}

QString makeDatedCopy() {
    const QString folder = newFolderInBackups({});
    const auto dropWhenEmpty = qScopeGuard([&] { QDir().rmdir(folder); });
    backUp(rt::dataFolder(), folder);
    return folder;
}

bool restore(const QString& source, const QString& target) {
    checkFolders(source, target);
    const std::optional<QByteArray> settings = memoryFileOf(source);
    std::unique_ptr<db::DataSet> rows;
    if (!isDataFolder(source) && !(rows = soundData(source, true)))
        return false;
    if (isDataFolder(target))
        restoreFirmData(source, *rows, settings.has_value());
    else
        restoreElsewhere(source, rows.get(), target);
    if (settings) {
        os::writeFile(rt::programPath(rt::memoryFileName), *settings);
        rt::loadSettings(); // what is saved next must not put the settings of before back
    }
    return true;
}

void checkFolders(const QString& source, const QString& target) {
    if (rt::isSameFolder(source, target))
        throw db::Refusal("來源與目的不可為同一個目錄");
    if (rt::isSameFolder(target, rt::programFolder()))
        throw db::Refusal("目的目錄不可為程式目錄");
}

bool holdsOtherFiles(const QString& target) {
    return !isDataFolder(target) && !rt::isSameFolder(target, rt::backupFolder()) &&
           !QFile::exists(dataFileIn(target)) && !filesIn(target).isEmpty();
}

bool wouldEmptyBackup(const QString& source, const QString& target) {
    const auto hasRows = [](const db::Table* table) { return rt::database().exists(db::from(*table)); };
    return isDataFolder(source) && QFile::exists(dataFileIn(target)) &&
           std::ranges::none_of(db::tablesOf(data::catalogs()), hasRows);
}

} // namespace admin
