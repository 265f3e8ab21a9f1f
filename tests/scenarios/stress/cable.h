// The network between a workstation and its server, which can be made to fail at a chosen statement.
#pragma once

#include <QByteArray>

#include <atomic>
#include <mutex>
#include <thread>

namespace stress {

/// Carries one connection at a time from `port()` to the server's.
class Cable {
public:
    explicit Cable(int serverPort);
    ~Cable();

    int port() const { return m_port; }

    enum class Loses { Request, Answer };
    /// The connection breaks when the workstation has sent these texts, one after the other.
    void breakAt(QByteArrayList texts, Loses loses);

private:
    void serve();
    void carry(int workstation, int server);
    std::optional<Loses> breaksOn(const QByteArray& request);

    int m_serverPort;
    int m_listener;
    int m_port = 0;
    std::atomic<bool> m_inUse = true;
    std::mutex m_mutex; // for the two below
    QByteArrayList m_awaited;
    Loses m_loses = Loses::Request;
    std::thread m_thread;
};

} // namespace stress
