#include "platform/db/engine/file_aside.h"

#include "platform/db/database.h"

#include "platform/os/files.h"

#include <QUuid>

namespace db {
namespace {

QString journalOf(const QString& file) {
    return file + "-journal";
}

} // namespace

QString realPath(const QString& file) {
    const QFileInfo info(file);
    return info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
}

FileAside::FileAside(const QString& target) : m_target(realPath(target)) {
    const QFileInfo place(m_target);
    const QString prefix = place.fileName() + "-new-";
    for (const QString& leftover : place.dir().entryList({prefix + u'*'}, QDir::Files))
        place.dir().remove(leftover);
    // A name of its own, so that of two at once neither can swap in the other's half-made file.
    m_path = place.dir().filePath(prefix + QUuid::createUuid().toString(QUuid::Id128));
}

FileAside::~FileAside() {
    QFile::remove(m_path);
    QFile::remove(journalOf(m_path));
}

void FileAside::swapIn() {
    if (QFile::exists(m_target))
        QFile::setPermissions(m_path, QFile::permissions(m_target));
    try {
        // SQLite would play the old file's journal back into the new one.
        os::removeFile(journalOf(m_target));
        os::moveFile(m_path, m_target);
    } catch (const Error& error) {
        throw Failure(error.message());
    }
}

} // namespace db
