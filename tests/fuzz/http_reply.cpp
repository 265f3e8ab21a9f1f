// A web server's answer, as it arrives on a connection in pieces of any size, with the close or without it.
#include "harness.h"
#include "platform/os/web.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return feed(data, size, [](QByteArrayView bytes) {
        // The first byte sets the size of the pieces and whether the connection closes at the end.
        const uint8_t first = bytes.isEmpty() ? 0 : static_cast<uint8_t>(bytes[0]);
        const qsizetype piece = 1 + first % 64;
        const bool closes = first & 0x80;
        bytes = bytes.sliced(std::min<qsizetype>(1, bytes.size()));

        os::HttpReply cut, whole;
        for (qsizetype at = 0; at < bytes.size(); at += piece)
            cut.read(bytes.sliced(at, std::min(piece, bytes.size() - at)));
        whole.read(bytes);
        if (closes) {
            cut.close();
            whole.close();
            if (cut.state() == os::HttpReply::State::Reading)
                std::abort(); // a closed connection ends every answer
        }
        if (cut.state() != whole.state() || cut.status() != whole.status() ||
            (cut.state() != os::HttpReply::State::Broken && cut.body() != whole.body()))
            std::abort(); // the pieces that the network makes change nothing
        if (cut.body().size() > 16 * 1024 * 1024 ||
            (cut.state() == os::HttpReply::State::Broken) == cut.fault().isEmpty())
            std::abort();
    });
}
