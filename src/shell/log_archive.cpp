#include "shell/log_archive.h"

#include "platform/os/files.h"
#include "runtime/log.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "runtime/workstation.h"

#include <QScopeGuard>

namespace shell {
namespace {

using rt::syszqlog;

constexpr std::chrono::seconds patience{1};

std::function<void(const QString&)>& stepWatcher() {
    static std::function<void(const QString&)> watcher;
    return watcher;
}

void archiveStep(const QString& step) {
    if (stepWatcher())
        stepWatcher()(step);
}

/// A line with one text for each field but the remark.
QByteArray line(const std::function<QString(const db::Column&)>& textOf) {
    QStringList texts;
    for (const db::Column& column : syszqlog.columns())
        if (&column != &syszqlog.rem)
            texts << textOf(column);
    return texts.join(',').toUtf8() + "\r\n";
}

QByteArray heading() {
    const QByteArray byteOrderMark = "\xEF\xBB\xBF"; // by which spreadsheet programs know UTF-8
    return byteOrderMark + line(&db::Column::name);
}

QString quoted(QString text) {
    return '"' + text.replace('"', "\"\"") + '"';
}

QByteArray appended(const QString& path, const db::Rows& rows) {
    QByteArray contents = QFileInfo::exists(path) ? os::readFile(path) : heading();
    for (const db::Row& row : rows)
        contents += line([&](const db::Column& column) { return quoted(row.value(column).toString()); });
    return contents;
}

const QString partSuffix = ".part";

/// What an archive writes before it deletes the rows: the file that it is to become, named after it and the identity
/// of the last row that it holds, "zqlog20240605_09.csv.10001.part". It takes the file's place once the delete is
/// committed, so that the file and the delete are one step.
QString partOf(const QString& path, db::RowId last) {
    return path + '.' + QString::number(last) + partSuffix;
}

/// A workstation that finds the file of another's archive between its commit and this may have put it in place.
void putInPlace(const QString& part) {
    try {
        os::moveFile(part, part.section('.', 0, -3));
    } catch (const Error&) {
        if (QFileInfo::exists(part))
            throw;
    }
}

/// What archives that were cut short have left, by the last row that each holds, the earliest first.
std::vector<std::pair<db::RowId, QString>> partsLeft() {
    const QDir folder(rt::programPath("upd"));
    std::vector<std::pair<db::RowId, QString>> parts;
    for (const QString& name : folder.entryList({"zqlog*.csv.*" + partSuffix}, QDir::Files)) {
        bool isNumber = false;
        if (const db::RowId last = name.chopped(partSuffix.size()).section('.', -1).toLongLong(&isNumber); isNumber)
            parts.emplace_back(last, folder.filePath(name));
    }
    std::ranges::sort(parts);
    return parts;
}

/// Puts in place a file whose rows are gone, and drops one whose rows are still logged. The rows of an archive are
/// deleted at once; those logged after it come after the last of them.
void finishEarlierArchives(db::Database& database) {
    const std::optional<db::Row> first = database.first(db::from(syszqlog));
    for (const auto& [last, part] : partsLeft()) {
        if (first && first->id() <= last)
            os::removeFile(part);
        else
            putInPlace(part);
    }
}

/// False when another workstation keeps writing.
bool tryToArchive(const QString& path) {
    db::Database& database = rt::database();
    bool gaveUp = false;
    database.onLockWait([&](std::chrono::milliseconds waited) { return !(gaveUp = waited >= patience); });
    const auto waitAsUsual = qScopeGuard([&] { database.onLockWait(rt::LockWait()); });
    try {
        db::Transaction transaction(database);
        finishEarlierArchives(database);
        const db::Rows rows = database.rows(db::from(syszqlog));
        if (std::ssize(rows) <= mostLogRows) // another workstation has archived them meanwhile
            return true;
        const QString part = partOf(path, rows.back().id());
        os::writeFile(part, appended(path, rows));
        archiveStep("written");
        transaction.removeAll(syszqlog);
        transaction.commit();
        archiveStep("deleted");
        putInPlace(part);
        return true;
    } catch (const db::Failure&) {
        if (!gaveUp)
            throw;
        return false;
    }
}

} // namespace

void watchArchiveSteps(std::function<void(const QString& step)> watcher) {
    stepWatcher() = std::move(watcher);
}

void archiveLog() {
    if (!rt::setting::logging.is('1'))
        return;
    rt::prepareLog();
    if (rt::database().count(db::from(syszqlog)) <= mostLogRows && partsLeft().empty())
        return;

    const QString path =
        rt::programPath("upd/zqlog" + rt::today().toString("yyyyMMdd") + rt::now().toString("_HH") + ".csv");
    rt::note("封存異動記錄檔中,請稍後.........");
    const auto done = qScopeGuard(rt::clearNotes);
    while (!tryToArchive(path))
        if (rt::ask("異動記錄檔使用中無法封存,下次封存(是)或要等待(否)"))
            return;
}

} // namespace shell
