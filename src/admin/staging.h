// New contents for a folder, gathered aside so that a copy that fails leaves the folder as it was.
#pragma once

#include <QStringList>
#include <QTemporaryDir>

namespace admin {

/// The files that lie directly in the folder. Hidden ones are left out: one of them carries the presence lock.
QStringList filesIn(const QString& folder);

/// Sub-folders take no part. Every failure throws Error.
class Staging {
public:
    /// Makes the target when it is missing.
    explicit Staging(const QString& target);

    /// For files that are made rather than copied; they must be synced.
    QString path() const { return m_aside.path(); }
    void copy(const QString& folder, const QStringList& names);
    /// Each new file takes its place in one step, which lasts, as the copies do, once this returns. Only then are the
    /// target's other files erased, but for `spared`.
    void swapIn(const QStringList& spared = {});

private:
    QDir m_target;
    QTemporaryDir m_aside;
};

} // namespace admin
