// Whole files, and paths as users type them.
#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace os {

/// Throws Error when the file cannot be read.
QByteArray readFile(const QString& path);

/// What a reader of outside input takes at most (the README names them): a file to import, and a file of the site's
/// own (the memory file, a layout, a script).
constexpr qint64 largestImport = 32 << 20;
constexpr qint64 largestSiteFile = 4 << 20;
/// Reads a file that comes from outside the program: a regular file of at most `limit` bytes, else Error naming the
/// file and the limit, before anything is read. A device or a pipe would be read for ever.
QByteArray readOutsideFile(const QString& path, qint64 limit);
/// Replaces the file atomically and durably: a crash or a power cut leaves the old contents or the new, and once it has
/// returned, the new. Throws Error.
void writeFile(const QString& path, const QByteArray& contents);
/// Copies the file under a name that must be free, with its permissions; it lasts once this returns. Throws Error.
void copyFile(const QString& from, const QString& to);
/// Renames the file, over one of that name if there is one; the new name lasts once this returns. Throws Error.
void moveFile(const QString& from, const QString& to);
/// Deletes the file, if there is one, for good. Throws Error when it stays.
void removeFile(const QString& path);
/// Makes the folder and those above it when they are missing, so that they last. Throws Error.
void makeFolder(const QString& path);

/// The system's calls through which the files above reach the disk, each as its POSIX namesake. A test may stand
/// between, as a disk that loses its power would.
struct FileCalls {
    int (*open)(const char* path, int flags, mode_t mode);
    ssize_t (*pwrite)(int descriptor, const void* bytes, size_t size, off_t offset);
    int (*fsync)(int descriptor);
    int (*rename)(const char* from, const char* to);
    int (*unlink)(const char* path);
    int (*mkdir)(const char* path, mode_t mode);
};
FileCalls& fileCalls();

/// `relative` below `folder`, each name in the letter case in which it exists there, as far as it does.
QString matchCase(const QString& folder, const QString& relative);

} // namespace os
