#include "admin/staging.h"

#include "platform/core/error.h"
#include "platform/os/files.h"

#include <filesystem>

namespace admin {
namespace {

const QString asidePrefix = ".staging-";

[[noreturn]] void fail(const QString& action, const QString& path) {
    throw Error(action + u' ' + QDir::toNativeSeparators(path));
}

/// Clears away what killed attempts left, but not what another workstation is gathering now.
QString asideIn(const QDir& target) {
    os::makeFolder(target.path());
    for (const QFileInfo& left : target.entryInfoList({asidePrefix + u'*'}, QDir::Dirs | QDir::Hidden)) {
        if (left.lastModified() < QDateTime::currentDateTime().addDays(-1))
            QDir(left.filePath()).removeRecursively();
    }
    return target.filePath(asidePrefix + "XXXXXX");
}

} // namespace

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files);
}

void moveFile(const QString& from, const QString& to) {
    std::error_code error;
    std::filesystem::rename(from.toStdU16String(), to.toStdU16String(), error);
    if (error)
        fail("無法寫入", to);
}

Staging::Staging(const QString& target) : m_target(target), m_aside(asideIn(m_target)) {
    if (!m_aside.isValid())
        fail("無法寫入", target);
}

void Staging::copy(const QString& folder, const QStringList& names) {
    for (const QString& name : names) {
        if (const QString file = QDir(folder).filePath(name); !QFile::copy(file, m_aside.filePath(name)))
            fail("無法複製", file);
    }
}

void Staging::swapIn(const QStringList& spared) {
    const QStringList fresh = filesIn(path());
    for (const QString& name : fresh) {
        m_target.remove(name + "-journal"); // SQLite would play an old file's journal back into the new one
        moveFile(m_aside.filePath(name), m_target.filePath(name));
    }
    for (const QString& name : filesIn(m_target.path())) {
        if (!fresh.contains(name) && !spared.contains(name) && !m_target.remove(name))
            fail("無法刪除", m_target.filePath(name));
    }
}

} // namespace admin
