// Whole files, and paths as users type them.
#pragma once

#include <QByteArray>
#include <QString>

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
/// Replaces the file atomically: a crash leaves the old contents or the new. Throws Error.
void writeFile(const QString& path, const QByteArray& contents);
/// Makes the folder and those above it when they are missing. Throws Error.
void makeFolder(const QString& path);

/// `relative` below `folder`, each name in the letter case in which it exists there, as far as it does.
QString matchCase(const QString& folder, const QString& relative);

} // namespace os
