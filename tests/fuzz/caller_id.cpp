// The caller-ID box's reports, as they arrive on a pseudo-terminal in pieces of any size.
#include "harness.h"
#include "platform/os/serial_caller_id.h"

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int box = -1;
    static std::optional<os::SerialCallerId> port;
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
            const QByteArrayView part = bytes.sliced(at, std::min(piece, bytes.size() - at));
            if (write(box, part.data(), part.size()) != part.size())
                std::abort();
            for (int line = -1; line <= os::SerialCallerId::lines; ++line) {
                if (const auto number = port->waitingNumber(line); number && number->isEmpty())
                    std::abort(); // a report without a number sets none
                port->lineState(line);
            }
        }
        for (int line = 0; line < os::SerialCallerId::lines; ++line)
            port->clear(line);
    });
}
