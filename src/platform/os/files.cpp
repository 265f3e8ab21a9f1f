#include "platform/os/files.h"

#include "platform/core/error.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace os {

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
        const QStringList entries = here.entryList(QDir::AllEntries | QDir::Hidden, QDir::Name);
        const auto match = std::ranges::find_if(
            entries, [&](const QString& entry) { return entry.compare(name, Qt::CaseInsensitive) == 0; });
        if (match != entries.end())
            path = here.filePath(*match);
    }
    return QDir::cleanPath(path);
}

} // namespace os
