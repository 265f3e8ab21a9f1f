/*
 * Runs a PostgreSQL server in a temporary folder of its own. The constructor makes the data with
 * initdb, picks a port, starts the server and adds the user and the database through the local
 * socket. The server and its tools are all set up by prepare, so they share a user and a working
 * folder. Port and folder stay the same for the object's life, so crash and start may alternate.
 */
#include "server.h"

#include "platform/core/error.h"

#include <QDeadlineTimer>
#include <QTcpServer>
#include <QThread>

#include <csignal>
#include <pwd.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace stress {
namespace {

constexpr int patience = 150'000;

QString toolPath(const QString& tool) {
    const QDir versions("/usr/lib/postgresql");
    return versions.filePath(versions.entryList(QDir::Dirs, QDir::Name).constLast() + "/bin/" + tool);
}

/// The server refuses to run as root.
uid_t owner() {
    return getuid() == 0 ? getpwnam("postgres")->pw_uid : getuid();
}

/// Below the ports that the system gives to outgoing connections, which could take it while the server is down.
int freePort() {
    constexpr int first = 20'000, count = 10'000;
    QTcpServer probe;
    // Starting at the process id makes tests that run side by side try different ports: id 34567
    // begins at 24567, and a taken port leads to the next.
    for (int port = getpid(); !probe.listen(QHostAddress::LocalHost, first + port % count);)
        ++port;
    return probe.serverPort();
}

} // namespace

void waitUntil(const std::function<bool()>& happened, const QString& what) {
    for (const QDeadlineTimer deadline(patience); !happened(); QThread::msleep(2))
        if (deadline.hasExpired())
            throw Error("Waited in vain until " + what);
}

Server::Server(const QString& parent) : m_folder(parent + "/quentrel-pg-XXXXXX") {
    const auto must = [this](const QString& tool, const QStringList& arguments) {
        if (const auto complaint = run(tool, arguments))
            throw Error(tool + ": " + *complaint);
    };
    // Under root the new folder is root's, while initdb runs as owner() and could not write there.
    if (chown(qPrintable(m_folder.path()), owner(), -1) != 0)
        throw Error("The server's folder cannot be given to it");
    must("initdb", {"-D", "data", "-U", "postgres", "-E", "UTF8", "--locale=C", "--no-sync", "--wal-segsize=1",
                    "--data-checksums", "--auth-local=trust", "--auth-host=scram-sha-256"});
    m_port = freePort();
    prepare(m_process, "postgres",
            {"-D", "data", "-k", m_folder.path(), "-h", "127.0.0.1", "-p", QString::number(m_port)});
    m_process.setStandardOutputFile(QProcess::nullDevice());
    start();
    // Dollar quoting takes the quote and the backslash in the password as they are. Each -c is
    // sent on its own, since CREATE DATABASE cannot run inside a transaction.
    must("psql", asAdministrator() + QStringList{"-c", QString("CREATE USER quentrel PASSWORD $$%1$$").arg(password),
                                                 "-c", "CREATE DATABASE firm OWNER quentrel"});
}

void Server::prepare(QProcess& process, const QString& tool, const QStringList& arguments) const {
    process.setProgram(toolPath(tool));
    process.setArguments(arguments);
    process.setWorkingDirectory(m_folder.path());
    process.setProcessChannelMode(QProcess::MergedChannels);
    // Runs in the child before the tool does. setuid comes first because Linux clears the death
    // signal when the user changes.
    process.setChildProcessModifier([user = owner()] {
        if (setuid(user) != 0 || prctl(PR_SET_PDEATHSIG, SIGQUIT) != 0)
            _exit(1);
    });
}

std::optional<QString> Server::run(const QString& tool, const QStringList& arguments) const {
    QProcess process;
    prepare(process, tool, arguments);
    process.start();
    if (process.waitForFinished(patience) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return std::nullopt;
    // May be empty, as after a timeout without output, and still tells of a failure: only nullopt
    // means success.
    return QString::fromUtf8(process.readAll());
}

QStringList Server::asAdministrator() const {
    return {"-h", m_folder.path(), "-p", QString::number(m_port), "-U", "postgres"};
}

void Server::start() {
    const auto isUp = [this] {
        // Without an event loop it is the short wait that notices an end. A server that has ended
        // is started again at the next poll.
        if (m_process.state() == QProcess::NotRunning || m_process.waitForFinished(20))
            m_process.start();
        return !run("pg_isready", asAdministrator());
    };
    waitUntil(isUp, "the server took connections");
}

void Server::crash() {
    // Nothing runs, as when the destructor follows a crash().
    if (m_process.processId() == 0)
        return;
    kill(static_cast<pid_t>(m_process.processId()), SIGQUIT);
    m_process.waitForFinished(patience);
}

QStringList Server::damage() const {
    const QStringList everything{"--install-missing", "--heapallindexed", "--schema=public", "firm"};
    // A pg_amcheck that cannot do its work counts as damage too.
    const auto complaint = run("pg_amcheck", asAdministrator() + everything);
    return complaint ? QStringList{*complaint} : QStringList();
}

QByteArray Server::configuration(int port) {
    const QString text = "[database]\nurl=postgresql://quentrel@127.0.0.1:%1/firm\npassword=\"%2\"\n";
    return text.arg(QString::number(port), QString(password).replace(u'\\', "\\\\")).toUtf8();
}

} // namespace stress
