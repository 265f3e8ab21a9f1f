/*
 * Gathers new files in a hidden temporary folder inside the target and then moves them into place.
 * The constructor clears old leftovers and makes that folder, copy() fills it, and swapIn()
 * replaces the target's files one by one before it erases the others.
 */
#include "admin/staging.h"

#include "platform/core/error.h"
#include "platform/os/files.h"

namespace admin {
namespace {

const QString asidePrefix = ".staging-";

[[noreturn]] void fail(const QString& action, const QString& path) {
    throw Error(action + u' ' + QDir::toNativeSeparators(path));
}

/// Clears away what killed attempts left, but not what another workstation is gathering now.
QString asideIn(const QDir& target) {
    os::makeFolder(target.path());
    // The prefix starts with a dot, so on systems that hide such names the folders are listed only
    // with QDir::Hidden.
    for (const QFileInfo& left : target.entryInfoList({asidePrefix + u'*'}, QDir::Dirs | QDir::Hidden)) {
        if (left.lastModified() < QDateTime::currentDateTime().addDays(-1))
            QDir(left.filePath()).removeRecursively();
    }
    // QTemporaryDir replaces the six X with characters that make the name unique.
    return target.filePath(asidePrefix + "XXXXXX");
}

} // namespace

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files);
}

// m_aside is built from m_target, so m_target must stay declared first in the class.
Staging::Staging(const QString& target) : m_target(target), m_aside(asideIn(m_target)) {
    if (!m_aside.isValid())
        fail("無法寫入", target);
}

void Staging::copy(const QString& folder, const QStringList& names) {
    for (const QString& name : names)
        os::copyFile(QDir(folder).filePath(name), m_aside.filePath(name));
}

void Staging::swapIn(const QStringList& spared) {
    const QStringList fresh = filesIn(path());
    for (const QString& name : fresh) {
        // SQLite would play an old file's journal back into the new one.
        os::removeFile(m_target.filePath(name + "-journal"));
        os::moveFile(m_aside.filePath(name), m_target.filePath(name));
    }
    for (const QString& name : filesIn(m_target.path())) {
        if (!fresh.contains(name) && !spared.contains(name))
            os::removeFile(m_target.filePath(name));
    }
}

} // namespace admin
