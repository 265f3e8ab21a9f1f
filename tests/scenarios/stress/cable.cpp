/*
 * Relays TCP on the loopback interface: a listener on a free port, and a thread that takes one
 * client at a time, connects to the server for it and copies bytes both ways. The awaited texts
 * are changed by the caller's thread and by the relay thread, so both reach them under the mutex.
 * A connection ends when either side closes, the last awaited text has come or the destructor
 * runs.
 */
#include "cable.h"

#include "platform/core/error.h"

#include <netinet/in.h>
#include <poll.h>
#include <unistd.h>

namespace stress {
namespace {

struct Loopback : sockaddr_in {
    explicit Loopback(int port) : sockaddr_in{AF_INET, htons(port), {htonl(INADDR_LOOPBACK)}} {}
    sockaddr* address() { return reinterpret_cast<sockaddr*>(this); }
    socklen_t size = sizeof(sockaddr_in);
};

int newSocket() {
    return socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
}

/// Empty at the connection's end.
QByteArray receive(int from) {
    QByteArray bytes(1 << 16, Qt::Uninitialized);
    return bytes.left(std::max<ssize_t>(recv(from, bytes.data(), bytes.size(), 0), 0));
}

bool pass(const QByteArray& bytes, int to) {
    return send(to, bytes.data(), bytes.size(), MSG_NOSIGNAL) > 0;
}

} // namespace

Cable::Cable(int serverPort) : m_serverPort(serverPort), m_listener(newSocket()) {
    Loopback any(0);
    if (bind(m_listener, any.address(), any.size) != 0 || listen(m_listener, 1) != 0 ||
        getsockname(m_listener, any.address(), &any.size) != 0)
        throw Error("The cable finds no port");
    m_port = ntohs(any.sin_port);
    // Started last, as the thread accepts on the listener at once.
    m_thread = std::thread([this] { serve(); });
}

Cable::~Cable() {
    // Clearing the flag ends carry() after at most one poll, and the shutdown wakes a blocked
    // accept4. The listener is closed only after the join, while no thread uses its descriptor.
    m_inUse = false;
    shutdown(m_listener, SHUT_RDWR);
    m_thread.join();
    close(m_listener);
}

void Cable::breakAt(QByteArrayList texts, Loses loses) {
    const std::lock_guard lock(m_mutex);
    m_awaited = std::move(texts);
    m_loses = loses;
}

std::optional<Cable::Loses> Cable::breaksOn(const QByteArray& request) {
    const std::lock_guard lock(m_mutex);
    if (m_awaited.isEmpty() || !request.contains(m_awaited.front()))
        return std::nullopt;
    m_awaited.removeFirst();
    return m_awaited.isEmpty() ? std::optional(m_loses) : std::nullopt;
}

void Cable::serve() {
    for (int workstation = 0; (workstation = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
        const int server = newSocket();
        if (Loopback there(m_serverPort); connect(server, there.address(), there.size) == 0)
            carry(workstation, server);
        close(server);
        close(workstation);
    }
}

void Cable::carry(int workstation, int server) {
    constexpr int glance = 20;
    std::array ends{pollfd{workstation, POLLIN}, pollfd{server, POLLIN}};
    while (m_inUse) {
        if (poll(ends.data(), ends.size(), glance) <= 0)
            continue;
        // At the end of a connection receive() is empty, send() returns 0 and pass() is false.
        if (ends[1].revents && !pass(receive(server), workstation))
            return;
        if (!ends[0].revents)
            continue;
        const QByteArray request = receive(workstation);
        const std::optional<Loses> loses = breaksOn(request);
        if (loses == Loses::Request || !pass(request, server))
            return;
        if (loses) {
            // The request has gone out; waiting for the first bytes of the answer shows that the
            // server has acted on it.
            receive(server);
            return;
        }
    }
}

} // namespace stress
