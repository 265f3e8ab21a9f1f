#include "platform/os/files.h"

#include "platform/core/error.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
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

[[noreturn]] void fail(const QString& action, const QString& path) {
    const QString reason = QString::fromLocal8Bit(std::strerror(errno));
    throw Error(QString("%1 %2(%3)").arg(action, path, reason));
}

/// An open file, closed when it goes.
class Descriptor {
public:
    Descriptor(const QString& path, int flags, mode_t mode)
        : m_path(path), m_descriptor(fileCalls().open(QFile::encodeName(path).constData(), flags, mode)) {
        if (m_descriptor < 0)
            fail("無法寫入檔案", path);
    }
    ~Descriptor() { close(m_descriptor); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    void write(const QByteArray& bytes, qint64 offset) const {
        for (qint64 done = 0; done < bytes.size();) {
            const ssize_t written =
                fileCalls().pwrite(m_descriptor, bytes.constData() + done, bytes.size() - done, offset + done);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                fail("無法寫入檔案", m_path);
            done += written;
        }
    }
    /// Where the file system has nothing of its own to sync, it says so.
    void sync() const {
        if (fileCalls().fsync(m_descriptor) != 0 && errno != EINVAL)
            fail("無法寫入檔案", m_path);
    }

private:
    QString m_path;
    int m_descriptor;
};

/// A file's name lasts only once its folder is synced as well.
void syncFolder(const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    Descriptor(folder, O_RDONLY | O_DIRECTORY, 0).sync();
}

void writeWhole(const QString& path, const QByteArray& contents, mode_t mode) {
    const Descriptor file(path, O_WRONLY | O_CREAT | O_EXCL, mode);
    file.write(contents, 0);
    file.sync();
}

/// The file that a link leads to, which is the one to replace.
QString resolved(const QString& path) {
    const QFileInfo info(path);
    return info.isSymLink() && info.exists() ? info.canonicalFilePath() : path;
}

/// Beside the file, so that it can take the file's place in one step; of its own, for two workstations at once.
QString asideOf(const QString& path) {
    static std::atomic<int> serial = 0;
    return QString("%1.%2-%3.new").arg(path).arg(QCoreApplication::applicationPid()).arg(++serial);
}

mode_t modeFor(const QString& path) {
    struct stat found {};
    return stat(QFile::encodeName(path).constData(), &found) == 0 ? found.st_mode & 07777 : 0666;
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
    const QString target = resolved(path);
    const QString aside = asideOf(target);
    try {
        writeWhole(aside, contents, modeFor(target));
        moveFile(aside, target);
    } catch (const Error& error) {
        fileCalls().unlink(QFile::encodeName(aside).constData());
        throw Error(error.message().replace(aside, target)); // the clerk knows the file by its own name
    }
}

void copyFile(const QString& from, const QString& to) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        throw Error(QString("無法讀取檔案 %1(%2)").arg(from, source.errorString()));
    const Descriptor copy(to, O_WRONLY | O_CREAT | O_EXCL, modeFor(from));
    auto removeHalf = qScopeGuard([&] { fileCalls().unlink(QFile::encodeName(to).constData()); });
    constexpr qint64 block = 1 << 20;
    for (qint64 offset = 0;;) {
        const QByteArray read = source.read(block);
        if (source.error() != QFile::NoError)
            throw Error(QString("無法讀取檔案 %1(%2)").arg(from, source.errorString()));
        if (read.isEmpty())
            break;
        copy.write(read, offset);
        offset += read.size();
    }
    copy.sync();
    removeHalf.dismiss();
    syncFolder(to);
}

void moveFile(const QString& from, const QString& to) {
    if (fileCalls().rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        fail("無法寫入檔案", to);
    syncFolder(to);
    // Else the old name could come back beside the new.
    if (const QFileInfo old(from); old.absolutePath() != QFileInfo(to).absolutePath() && old.dir().exists())
        syncFolder(from);
}

void removeFile(const QString& path) {
    if (fileCalls().unlink(QFile::encodeName(path).constData()) != 0) {
        if (errno == ENOENT)
            return;
        fail("無法刪除檔案", path);
    }
    syncFolder(path);
}

void makeFolder(const QString& path) {
    const QString folder = QDir(path).absolutePath();
    if (QFileInfo(folder).isDir())
        return;
    if (const QString above = QFileInfo(folder).path(); above != folder)
        makeFolder(above);
    if (fileCalls().mkdir(QFile::encodeName(folder).constData(), 0777) != 0 &&
        (errno != EEXIST || !QFileInfo(folder).isDir()))
        throw Error(QString("無法建立目錄 %1").arg(path));
    syncFolder(folder);
}

FileCalls& fileCalls() {
    static FileCalls calls{
        .open = [](const char* path, int flags, mode_t mode) { return ::open(path, flags | O_CLOEXEC, mode); },
        .pwrite = ::pwrite,
        .fsync = ::fsync,
        .rename = ::rename,
        .unlink = ::unlink,
        .mkdir = ::mkdir,
    };
    return calls;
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
