// A PostgreSQL server of the test's own, set up as an office's is: TCP, a password, an owner who is no superuser, and
// the shipped settings, so that a commit waits for the disk.
#pragma once

#include <QProcess>
#include <QTemporaryDir>

namespace stress {

/// Waits for something that another process brings about, and throws when that takes minutes.
void waitUntil(const std::function<bool()>& happened, const QString& what);

class Server {
public:
    /// Makes and starts it, with its files below `parent`.
    explicit Server(const QString& parent = QDir::tempPath());
    ~Server() { crash(); }

    /// Returns once it takes connections.
    void start();
    /// Ends all its processes where they stand, without a checkpoint. The next start recovers from the log.
    void crash();
    /// What the server's own check of tables and indexes finds.
    QStringList damage() const;

    int port() const { return m_port; }
    /// quentrel.ini as docs/installation.md has it typed, for a workstation that reaches the server at `port`.
    static QByteArray configuration(int port);
    static constexpr auto password = "堃 it's; \\100%";

private:
    void prepare(QProcess& process, const QString& tool, const QStringList& arguments) const;
    /// Gives what the tool says when it fails.
    std::optional<QString> run(const QString& tool, const QStringList& arguments) const;
    QStringList asAdministrator() const;

    QTemporaryDir m_folder;
    int m_port = 0;
    QProcess m_process;
};

} // namespace stress
