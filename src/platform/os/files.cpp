#include "platform/os/files.h"

#include "platform/core/error.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <mutex>
#include <unordered_map>

namespace os {
namespace {

/// The names in a folder. Screens look for their pictures in the same few folders again and again, and asking when a
/// folder last changed costs much less than reading it. A folder that changed a moment ago is read each time, since a
/// name added within the same tick of the file system's clock would leave that time as it was.
QStringList entriesOf(const QDir& folder) {
    struct Listing {
        QDateTime changed;
        QStringList names;
    };
    static std::mutex mutex;
    static std::unordered_map<QString, Listing> known;
    constexpr qint64 settledSeconds = 2;

    const QString path = folder.absolutePath();
    const QDateTime changed = QFileInfo(path).lastModified();
    const std::scoped_lock lock(mutex);
    if (const auto found = known.find(path); found != known.end() && found->second.changed == changed)
        return found->second.names;
    QStringList names = folder.entryList(QDir::AllEntries | QDir::Hidden, QDir::Name);
    if (changed.isValid() && changed.secsTo(QDateTime::currentDateTime()) < settledSeconds)
        known.erase(path);
    else
        known[path] = {changed, names};
    return names;
}

} // namespace

QByteArray readFile(const QString& path) {
    QFile file(path);
    const QByteArray contents = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (file.error() != QFile::NoError)
        throw Error(QString("無法讀取檔案 %1(%2)").arg(path, file.errorString()));
    return contents;
}

QByteArray readOutsideFile(const QString& path, qint64 limit) {
    const QFileInfo info(path);
    const auto tooLarge = [&] { return Error(QString("檔案 %1 大於 %2 MB,無法讀取").arg(path).arg(limit >> 20)); };
    if (info.exists() && !info.isFile())
        throw Error(QString("%1 不是一般的檔案,無法讀取").arg(path));
    if (info.size() > limit)
        throw tooLarge();
    QFile file(path);
    QByteArray contents;
    if (file.open(QIODevice::ReadOnly)) {
        contents.reserve(info.size());
        // It may grow while it is read.
        constexpr qint64 block = 1 << 20;
        while (contents.size() <= limit && file.error() == QFile::NoError) {
            const QByteArray read = file.read(std::min(block, limit + 1 - contents.size()));
            if (read.isEmpty())
                break;
            contents += read;
        }
    }
    if (file.error() != QFile::NoError)
        throw Error(QString("無法讀取檔案 %1(%2)").arg(path, file.errorString()));
    if (contents.size() > limit)
        throw tooLarge();
    return contents;
}

void writeFile(const QString& path, const QByteArray& contents) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size() || !file.commit())
        throw Error(QString("無法寫入檔案 %1(%2)").arg(path, file.errorString()));
}

void makeFolder(const QString& path) {
    if (!QDir().mkpath(path))
        throw Error(QString("無法建立目錄 %1").arg(path));
}

QString matchCase(const QString& folder, const QString& relative) {
    QString path = folder;
    for (const QString& name : relative.split('/', Qt::SkipEmptyParts)) {
        const QDir here(path);
        path = here.filePath(name);
        if (QFileInfo::exists(path))
            continue;
        const QStringList entries = entriesOf(here);
        const auto match = std::ranges::find_if(
            entries, [&](const QString& entry) { return entry.compare(name, Qt::CaseInsensitive) == 0; });
        if (match != entries.end())
            path = here.filePath(*match);
    }
    return QDir::cleanPath(path);
}

} // namespace os
