// Plain GET requests to a web server over HTTP/1.1, and the reader of its answers.
//
// A request is written once, on a connection of its own that the server is asked to close ("Connection: close"), and
// is never sent again: when the answer cannot be had, whatever the cause, the caller hears of a failure and decides
// itself whether to ask again. A server may well have acted on a request that it did not answer.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <chrono>
#include <functional>
#include <optional>

class QUrl;

namespace os {

/// Reads a web server's answer as it comes, in pieces of any size: the status line, the head and the body, whose end is
/// given by Content-Length, by chunks or by the close of the connection. Interim answers (1xx) are passed over. It
/// holds outside input, so any bytes give a state; a head over 64 KiB or a body over 16 MiB breaks the answer.
class HttpReply {
public:
    enum class State {
        Reading, ///< more is to come
        Whole,   ///< the answer is read; what follows it is ignored
        Broken,  ///< it is not an answer, or it ended early
    };

    /// Takes the next bytes that came.
    State read(QByteArrayView bytes);
    /// The server closed the connection: an answer that ends with the close is then whole, any other still read broken.
    State close();

    State state() const { return m_state; }
    /// The status, such as 200; 0 until the status line is read.
    int status() const { return m_status; }
    /// True once the head is read, so that the status is the final one.
    bool headRead() const { return m_phase > Phase::Head; }
    /// The body as far as it is read, without the chunks' framing.
    const QByteArray& body() const { return m_body; }
    /// Why it is broken, in English for the log; empty when it is not.
    const QByteArray& fault() const { return m_fault; }

private:
    enum class Phase { StatusLine, Head, Counted, ChunkSize, ChunkData, ChunkEnd, Trailer, ToClose, Done };

    bool step();
    std::optional<QByteArray> takeLine();
    bool endHead();
    bool ends();
    bool breaks(const char* fault);

    State m_state = State::Reading;
    Phase m_phase = Phase::StatusLine;
    int m_status = 0;
    QByteArray m_pending;
    QByteArray m_body;
    QByteArray m_fault;
    qsizetype m_headSize = 0;
    qint64 m_left = 0; ///< of a counted body or of a chunk
    std::optional<qint64> m_length;
    bool m_chunked = false;
};

/// The body of a 2xx answer; nothing when the answer cannot be had.
using HttpAnswer = std::optional<QByteArray>;

/// Asks `url` once and does not wait. `done` is called once, later from the event loop, with the body of a 2xx answer;
/// with nothing when the server cannot be reached, answers with another status or not as HTTP, closes before the answer
/// is whole, or has not answered within `patience`. The request goes on when whoever asked is gone; `done` must not
/// need it. At most six of these go to one server at once; the rest wait in turn, and their patience runs from their
/// turn.
void httpGet(const QUrl& url, std::chrono::milliseconds patience, std::function<void(HttpAnswer)> done);

/// The same, waiting for the answer, and without waiting for a turn. Windows go on painting meanwhile, and input waits.
HttpAnswer httpGet(const QUrl& url, std::chrono::milliseconds patience);

} // namespace os
