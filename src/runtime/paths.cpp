/*
 * Turns paths as typed in settings and data, with backslashes and drive letters, into paths that
 * this system can open. anchored settles those that name a fixed place; the rest are looked for in
 * the program folder, the search path and the shipped resources, in that order. findFile answers
 * only with what exists, while resolvePath always gives a path.
 */
#include "runtime/workstation.h"

#include "platform/os/files.h"
#include "runtime/settings.h"

#include <QRegularExpression>

namespace rt {
namespace {

const QString toolsFolder = "/zqtools/";

QString withSlashes(const QString& text) {
    return text.trimmed().replace('\\', '/');
}

/// Where a path lies that does not depend on the search path.
std::optional<QString> anchored(const QString& path) {
    static const QRegularExpression drive("^[A-Za-z]:");
    // Must come before the test for a plain '/', which would match this folder too.
    if (path.startsWith(toolsFolder, Qt::CaseInsensitive))
        return shippedPath(path.mid(toolsFolder.size()));
    if (path.startsWith(":/"))
        return path;
    if (path.startsWith('/'))
        return os::matchCase("/", path);
    // A drive becomes a folder below the program folder: d:logo.jpg is drives/D/logo.jpg.
    if (path.contains(drive))
        return programPath("drives/" + path.left(1).toUpper() + '/' + path.mid(2));
    return std::nullopt;
}

QStringList searchFolders() {
    static const QRegularExpression separator("[,;]");
    QStringList folders{programFolder()};
    for (const QString& entry : saved().searchPath.split(separator, Qt::SkipEmptyParts))
        folders << anchored(withSlashes(entry)).value_or(programPath(entry));
    // A site's own file goes before the one that ships under the same name.
    return folders << shippedPath({}) << shippedPath("jpg") << shippedPath("prg");
}

} // namespace

QString programPath(const QString& relative) {
    return os::matchCase(programFolder(), withSlashes(relative));
}

QString shippedPath(const QString& relative) {
    return os::matchCase(":/shipped", withSlashes(relative));
}

std::optional<QString> findFile(const QString& text) {
    const QString path = withSlashes(text);
    if (path.isEmpty())
        return std::nullopt;
    // A fixed path that does not exist ends the search; the other folders are not tried for it.
    if (const auto fixed = anchored(path))
        return QFileInfo::exists(*fixed) ? fixed : std::nullopt;
    for (const QString& folder : searchFolders())
        if (const QString candidate = os::matchCase(folder, path); QFileInfo::exists(candidate))
            return candidate;
    return std::nullopt;
}

QString resolvePath(const QString& text) {
    if (const auto fixed = anchored(withSlashes(text)))
        return *fixed;
    // A relative path found nowhere lands in the program folder.
    return findFile(text).value_or(programPath(text));
}

QString inFolder(const QString& folder, const QString& name) {
    if (folder.isEmpty() || folder.endsWith(u'/') || folder.endsWith(u'\\'))
        return folder + name;
    return folder + u'/' + name;
}

QString tempFolder() {
    const QString path = withSlashes(saved().tempPath);
    // A relative setting lies below the program folder, and the folder is created when missing.
    const QString folder = anchored(path).value_or(programPath(path));
    if (QDir().mkpath(folder) && QFileInfo(folder).isWritable())
        return folder;
    // A mistyped setting must not keep the user from the screen that mends it.
    return QDir::tempPath();
}

} // namespace rt
