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

void appendTo(const QString& path, const db::Rows& rows) {
    QByteArray contents = QFileInfo::exists(path) ? os::readFile(path) : heading();
    for (const db::Row& row : rows)
        contents += line([&](const db::Column& column) { return quoted(row.value(column).toString()); });
    os::writeFile(path, contents);
}

/// False when another workstation keeps writing.
bool tryToArchive(const QString& path) {
    db::Database& database = rt::database();
    bool gaveUp = false;
    database.onLockWait([&](std::chrono::milliseconds waited) { return !(gaveUp = waited >= patience); });
    const auto waitAsUsual = qScopeGuard([&] { database.onLockWait(rt::LockWait()); });
    try {
        db::Transaction transaction(database);
        appendTo(path, database.rows(db::from(syszqlog)));
        transaction.removeAll(syszqlog);
        transaction.commit();
        return true;
    } catch (const db::Failure&) {
        if (!gaveUp)
            throw;
        return false;
    }
}

} // namespace

void archiveLog() {
    if (!rt::setting::logging.is('1'))
        return;
    rt::prepareLog();
    if (rt::database().count(db::from(syszqlog)) <= mostLogRows)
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
