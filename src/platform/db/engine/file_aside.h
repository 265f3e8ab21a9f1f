// A database file that is built beside its place and then takes it in one step.
#pragma once

#include <QString>

namespace db {

/// With links followed, where the file exists.
QString realPath(const QString& file);

class FileAside {
public:
    /// Clears away what an earlier, killed attempt left.
    explicit FileAside(const QString& target);
    /// Removes the file unless it was swapped in.
    ~FileAside();
    FileAside(const FileAside&) = delete;
    FileAside& operator=(const FileAside&) = delete;

    /// Nothing is there yet.
    const QString& path() const { return m_path; }
    /// Both files must be closed, and the new one synced. Once this returns, the new one has taken the old one's
    /// place for good. Throws Failure.
    void swapIn();

private:
    QString m_target;
    QString m_path;
};

} // namespace db
