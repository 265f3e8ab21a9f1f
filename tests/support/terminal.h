// A pseudo-terminal for tests of serial devices: the program's port is its slave, and the test reads what arrives at
// the master, or writes there what the device would answer.
#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

namespace test {

class Terminal {
public:
    Terminal() {
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        grantpt(m_master);
        unlockpt(m_master);
        m_slave = QString::fromLocal8Bit(ptsname(m_master));
        m_held = ::open(m_slave.toLocal8Bit().constData(), O_RDWR | O_NOCTTY); // keeps the line up between outputs
    }
    ~Terminal() { unplug(); }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    /// The path that the program opens as its port.
    const QString& device() const { return m_slave; }

    /// What has come since the last call, waiting up to 100 ms for each further piece.
    QByteArray arrived() const {
        QByteArray bytes;
        pollfd ready{m_master, POLLIN, 0};
        char chunk[512];
        while (poll(&ready, 1, 100) > 0 && (ready.revents & POLLIN)) {
            const ssize_t got = ::read(m_master, chunk, sizeof chunk);
            if (got <= 0)
                break;
            bytes.append(chunk, got);
        }
        return bytes;
    }

    /// Writes what the device would answer; whether all of it went.
    bool answer(const QByteArray& bytes) const {
        return ::write(m_master, bytes.constData(), size_t(bytes.size())) == bytes.size();
    }

    /// Writes as much of `bytes` as the port takes without waiting; how much that was.
    qsizetype offer(const QByteArray& bytes) const {
        const int flags = fcntl(m_master, F_GETFL);
        fcntl(m_master, F_SETFL, flags | O_NONBLOCK);
        const ssize_t taken = ::write(m_master, bytes.constData(), size_t(bytes.size()));
        fcntl(m_master, F_SETFL, flags);
        return std::max<qsizetype>(taken, 0);
    }

    /// Sends `piece` over and over, as a device that streams, `everyMs` apart, until the thread that it gives back is
    /// stopped or `forMs` have passed; what the port cannot take at once is dropped.
    std::jthread stream(const QByteArray& piece, int forMs = 5000, int everyMs = 0) const {
        return std::jthread([this, piece, forMs, everyMs](std::stop_token stop) {
            const int flags = fcntl(m_master, F_GETFL);
            fcntl(m_master, F_SETFL, flags | O_NONBLOCK);
            const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(forMs);
            while (!stop.stop_requested() && std::chrono::steady_clock::now() < end) {
                pollfd ready{m_master, POLLOUT, 0};
                if (poll(&ready, 1, 5) > 0 && ::write(m_master, piece.constData(), size_t(piece.size())) < 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                std::this_thread::sleep_for(std::chrono::milliseconds(everyMs));
            }
            fcntl(m_master, F_SETFL, flags);
        });
    }

    /// Sends `line` over and over a byte at a time, about one a millisecond, as a device on a slow line does, until the
    /// thread that it gives back is stopped or `forMs` have passed. A byte that the port cannot take yet waits for it,
    /// so that every line arrives whole, and a port opened at any moment is likely to open inside one.
    std::jthread trickle(const QByteArray& line, int forMs = 5000) const {
        return std::jthread([this, line, forMs](std::stop_token stop) {
            const int flags = fcntl(m_master, F_GETFL);
            fcntl(m_master, F_SETFL, flags | O_NONBLOCK);
            const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(forMs);
            for (qsizetype at = 0; !stop.stop_requested() && std::chrono::steady_clock::now() < end;) {
                pollfd ready{m_master, POLLOUT, 0};
                if (poll(&ready, 1, 5) > 0 && ::write(m_master, line.constData() + at, 1) == 1)
                    at = (at + 1) % line.size();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            fcntl(m_master, F_SETFL, flags);
        });
    }

    /// Plays a device that has stopped reading: fills all that the line holds on its way to the device, so that the
    /// program's next write waits until the test reads what has arrived.
    void stopReading() const {
        const int port = ::open(m_slave.toLocal8Bit().constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK);
        const QByteArray filler(4096, 'x');
        // The system moves what waits on to the far end's side a moment later, which makes room again.
        for (bool took = true; took; std::this_thread::sleep_for(std::chrono::milliseconds(20))) {
            took = false;
            for (size_t piece = size_t(filler.size()); piece > 0; piece /= 2)
                while (::write(port, filler.constData(), piece) > 0)
                    took = true;
        }
        ::close(port);
    }

    /// Unplugs the device: the port's far end is gone, and the path names no device any more.
    void unplug() {
        ::close(m_held);
        ::close(m_master);
        m_held = m_master = -1;
    }

private:
    int m_master = -1;
    int m_held = -1;
    QString m_slave;
};

} // namespace test
