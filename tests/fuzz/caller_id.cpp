// The caller-ID box's reports, as they arrive on a pseudo-terminal in pieces of any size.
#include "harness.h"
#include "platform/os/serial_caller_id.h"

#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

namespace {

int box = -1;
std::optional<os::SerialCallerId> port;

/// Reads every line, as the main screen's watch does.
void readLines() {
    for (int line = -1; line <= os::SerialCallerId::lines; ++line) {
        if (const auto number = port->waitingNumber(line); number && number->isEmpty())
            std::abort(); // a report without a number sets none
        port->lineState(line);
    }
}

/// Writes all of `part`, as the box does: a line that is full takes the rest once the readings have made room, and a
/// write that a signal interrupts goes on.
void send(QByteArrayView part) {
    for (qsizetype sent = 0; sent < part.size();) {
        const ssize_t written = write(box, part.data() + sent, size_t(part.size() - sent));
        if (written > 0) {
            sent += written;
            continue;
        }
        if (written < 0 && errno != EINTR && errno != EAGAIN)
            std::abort();
        readLines();
        pollfd room{box, POLLOUT, 0};
        poll(&room, 1, 10);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!port) {
        int terminal = -1;
        char name[128];
        if (openpty(&box, &terminal, name, nullptr, nullptr) != 0)
            std::abort();
        fcntl(box, F_SETFL, O_NONBLOCK);
        port.emplace(name);
        if (!port->open())
            std::abort();
        close(terminal);
    }
    return feed(data, size, [](QByteArrayView bytes) {
        // The first byte sets the size of the pieces, so that a report may end in the next one.
        const qsizetype piece = bytes.isEmpty() ? 1 : 1 + static_cast<uint8_t>(bytes[0]) % 64;
        for (qsizetype at = 0; at < bytes.size(); at += piece) {
            send(bytes.sliced(at, std::min(piece, bytes.size() - at)));
            readLines();
        }
        for (int line = 0; line < os::SerialCallerId::lines; ++line)
            port->clear(line);
    });
}
