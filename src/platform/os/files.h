// Whole files, and paths as users type them.
#pragma once

#include <QByteArray>
#include <QString>

namespace os {

/// Throws Error when the file cannot be read.
QByteArray readFile(const QString& path);
/// Replaces the file atomically: a crash leaves the old contents or the new. Throws Error.
void writeFile(const QString& path, const QByteArray& contents);
/// Makes the folder and those above it when they are missing. Throws Error.
void makeFolder(const QString& path);

/// `relative` below `folder`, each name in the letter case in which it exists there, as far as it does.
QString matchCase(const QString& folder, const QString& relative);

} // namespace os
