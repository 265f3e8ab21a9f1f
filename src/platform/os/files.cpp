#include "platform/os/files.h"

#include "platform/core/error.h"

#include <QDir>
#include <QSaveFile>

namespace os {

QByteArray readFile(const QString& path) {
    QFile file(path);
    const QByteArray contents = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (file.error() != QFile::NoError)
        throw Error(QString("無法讀取檔案 %1(%2)").arg(path, file.errorString()));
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
