#include "platform/os/web.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHostAddress>
#include <QLocale>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <deque>

namespace os {
namespace {

constexpr qsizetype longestLine = 8 * 1024;
constexpr qsizetype longestHead = 64 * 1024;
constexpr qint64 longestBody = 16 * 1024 * 1024;
/// The most that the socket holds, read and not yet taken: what comes while one piece is taken waits at the server's
/// end for the next, so that however finely the answer is cut, taking one piece costs the window a moment only.
constexpr qint64 mostWaiting = 64 * 1024;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

/// A whole number of decimal digits, as a length is written; nothing for anything else or for one too large.
std::optional<qint64> decimalNumber(QByteArrayView text) {
    if (text.isEmpty() || text.size() > 15 || !std::all_of(text.begin(), text.end(), isDigit))
        return std::nullopt;
    return text.toLongLong();
}

std::optional<qint64> hexadecimalNumber(QByteArrayView text) {
    const auto isHex = [](char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); };
    if (text.isEmpty() || text.size() > 12 || !std::all_of(text.begin(), text.end(), isHex))
        return std::nullopt;
    return text.toLongLong(nullptr, 16);
}

} // namespace

HttpReply::State HttpReply::read(QByteArrayView bytes) {
    if (m_state != State::Reading)
        return m_state;
    m_pending.append(bytes);
    while (m_state == State::Reading && step()) {
    }
    return m_state;
}

HttpReply::State HttpReply::close() {
    if (m_state != State::Reading)
        return m_state;
    if (m_phase != Phase::ToClose)
        breaks("the connection closed before the answer was whole");
    else
        ends();
    return m_state;
}

bool HttpReply::ends() {
    m_phase = Phase::Done;
    m_state = State::Whole;
    return false;
}

bool HttpReply::breaks(const char* fault) {
    m_fault = fault;
    m_state = State::Broken;
    m_pending.clear();
    return false;
}

std::optional<QByteArray> HttpReply::takeLine() {
    const qsizetype end = m_pending.indexOf('\n');
    if (end < 0) {
        if (m_pending.size() > longestLine)
            breaks("a line is too long");
        return std::nullopt;
    }
    if (end > longestLine)
        return breaks("a line is too long"), std::nullopt;
    QByteArray line = m_pending.left(end);
    m_pending.remove(0, end + 1);
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

/// Takes what it can of the bytes waiting; false when it needs more.
bool HttpReply::step() {
    const auto inHead = [this](const QByteArray& line) {
        m_headSize += line.size() + 2;
        return m_headSize <= longestHead || breaks("the head is too long");
    };
    const auto takeBody = [this] {
        const qsizetype taken = static_cast<qsizetype>(std::min<qint64>(m_left, m_pending.size()));
        m_body.append(m_pending.left(taken));
        m_pending.remove(0, taken);
        m_left -= taken;
        return m_left == 0;
    };

    switch (m_phase) {
    case Phase::StatusLine: {
        const auto line = takeLine();
        if (!line || !inHead(*line))
            return false;
        if (line->isEmpty())
            return true; // a blank line before the status line is passed over
        // HTTP/1.1 200 OK
        if (line->size() < 12 || !line->startsWith("HTTP/1.") || !isDigit(line->at(7)) || line->at(8) != ' ' ||
            !std::all_of(line->begin() + 9, line->begin() + 12, isDigit) || (line->size() > 12 && line->at(12) != ' '))
            return breaks("the answer does not begin with an HTTP/1 status line");
        m_status = line->mid(9, 3).toInt();
        m_length.reset();
        m_chunked = false;
        m_phase = Phase::Head;
        return true;
    }
    case Phase::Head: {
        const auto line = takeLine();
        if (!line || !inHead(*line))
            return false;
        if (line->isEmpty())
            return endHead();
        if (line->front() == ' ' || line->front() == '\t')
            return true; // the rest of a folded field, which none that is read here needs
        const qsizetype colon = line->indexOf(':');
        if (colon <= 0 || line->left(colon).contains(' ') || line->left(colon).contains('\t'))
            return breaks("a header line has no name");
        const QByteArray name = line->left(colon).toLower();
        const QByteArray value = line->mid(colon + 1).trimmed();
        if (name == "content-length") {
            for (const QByteArray& each : value.split(',')) {
                const auto length = decimalNumber(each.trimmed());
                if (!length || (m_length && *m_length != *length))
                    return breaks("the length of the body is not one number");
                m_length = length;
            }
        } else if (name == "transfer-encoding") {
            m_chunked = value.split(',').back().trimmed().toLower() == "chunked";
        }
        return true;
    }
    case Phase::Counted:
        if (!takeBody())
            return false;
        return ends();
    case Phase::ChunkSize: {
        const auto line = takeLine();
        if (!line)
            return false;
        const qsizetype extension = line->indexOf(';');
        const auto size = hexadecimalNumber((extension < 0 ? *line : line->left(extension)).trimmed());
        if (!size)
            return breaks("a chunk's size is not a number");
        if (m_body.size() + *size > longestBody)
            return breaks("the body is too long");
        m_left = *size;
        m_phase = *size == 0 ? Phase::Trailer : Phase::ChunkData;
        return true;
    }
    case Phase::ChunkData:
        if (!takeBody())
            return false;
        m_phase = Phase::ChunkEnd;
        return true;
    case Phase::ChunkEnd: {
        const auto line = takeLine();
        if (!line)
            return false;
        if (!line->isEmpty())
            return breaks("a chunk is longer than its size");
        m_phase = Phase::ChunkSize;
        return true;
    }
    case Phase::Trailer: {
        const auto line = takeLine();
        if (!line || !inHead(*line))
            return false;
        if (!line->isEmpty())
            return true;
        return ends();
    }
    case Phase::ToClose:
        m_body.append(m_pending);
        m_pending.clear();
        if (m_body.size() > longestBody)
            return breaks("the body is too long");
        return false;
    case Phase::Done:
        return false;
    }
    return false;
}

/// After the blank line that ends a head: the body's framing, or the next head after an interim answer.
bool HttpReply::endHead() {
    if (m_status >= 100 && m_status < 200) {
        m_phase = Phase::StatusLine;
        return true;
    }
    if (m_status == 204 || m_status == 304 || (!m_chunked && m_length == 0))
        return ends();
    if (m_chunked) { // it overrides a length
        m_phase = Phase::ChunkSize;
    } else if (m_length) {
        if (*m_length > longestBody)
            return breaks("the body is too long");
        m_left = *m_length;
        m_phase = Phase::Counted;
    } else {
        m_phase = Phase::ToClose;
    }
    return true;
}

namespace {

/// The request's bytes. Its target and Host are written as Qt's own client writes them, so that a server sees what it
/// always saw; it asks for no compression, since the body is read as it comes.
QByteArray requestFor(const QUrl& url) {
    QUrl target = url;
    QUrl::FormattingOptions format =
        QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment | QUrl::FullyEncoded;
    if (target.path().isEmpty())
        target.setPath("/");
    else
        format |= QUrl::NormalizePathSegments;

    const QString hostName = url.host();
    QByteArray host = QHostAddress(hostName).protocol() == QAbstractSocket::IPv6Protocol
                          ? '[' + hostName.toLatin1() + ']'
                          : QUrl::toAce(hostName);
    if (url.port() != -1)
        host += ':' + QByteArray::number(url.port());

    QString language = QLocale::system().name().replace(u'_', u'-');
    if (language == "C")
        language = "en,*";
    else if (language.startsWith("en-"))
        language += ",*";
    else
        language += ",en,*";

    return "GET " + target.toEncoded(format) + " HTTP/1.1\r\nHost: " + host +
           "\r\nConnection: close\r\nAccept-Language: " + language.toLatin1() + "\r\nUser-Agent: Mozilla/5.0\r\n\r\n";
}

/// One request on its way. It belongs to the application, not to whoever asked, and deletes itself when it ends.
class Exchange : public QObject {
public:
    Exchange(const QUrl& url, std::chrono::milliseconds patience, std::function<void(HttpAnswer)> done)
        : QObject(QCoreApplication::instance()), m_done(std::move(done)), m_host(url.host()), m_port(url.port(80)),
          m_valid(url.isValid() && url.scheme() == "http" && !m_host.isEmpty() && m_port > 0 && m_port < 65536) {
        m_patience.setSingleShot(true);
        m_patience.setInterval(patience);
        connect(&m_patience, &QTimer::timeout, this, [this] { end(std::nullopt); });
        if (!isValid()) {
            QTimer::singleShot(0, this, [this] { end(std::nullopt); });
            return;
        }
        m_request = requestFor(url);
        m_socket.setReadBufferSize(mostWaiting);
        connect(&m_socket, &QTcpSocket::connected, this, [this] { m_socket.write(m_request); });
        connect(&m_socket, &QTcpSocket::readyRead, this, [this] { take(); });
        connect(&m_socket, &QTcpSocket::disconnected, this, [this] { closed(); });
        connect(&m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
            if (error == QAbstractSocket::RemoteHostClosedError)
                closed();
            else
                end(std::nullopt);
        });
    }

    /// Also when the application ends with the request still on its way: the socket's last signals are not heard.
    ~Exchange() override { m_socket.disconnect(this); }

    /// False when it can only fail, which it then does by itself.
    bool isValid() const { return m_valid; }
    QString server() const { return m_host + u':' + QString::number(m_port); }

    /// Connects, once; the patience runs from here. `ended` is called when it ends, before `done`.
    void start(std::function<void()> ended = {}) {
        m_ended = std::move(ended);
        m_patience.start();
        // Later, so that `done` is never called before the request is even made.
        QTimer::singleShot(0, this, [this] {
            if (!m_over)
                m_socket.connectToHost(m_host, static_cast<quint16>(m_port));
        });
    }

private:
    void take() {
        m_reply.read(m_socket.readAll());
        conclude();
    }

    void closed() {
        m_reply.read(m_socket.readAll());
        m_reply.close();
        conclude();
    }

    void conclude() {
        const bool succeeded = m_reply.status() >= 200 && m_reply.status() < 300;
        if (m_reply.state() == HttpReply::State::Broken || (m_reply.headRead() && !succeeded))
            end(std::nullopt);
        else if (m_reply.state() == HttpReply::State::Whole)
            end(m_reply.body());
    }

    /// Once only: the connection is dropped, and whatever it still brings is not heard.
    void end(HttpAnswer answer) {
        if (m_over)
            return;
        m_over = true;
        m_patience.stop();
        m_socket.disconnect(this);
        m_socket.abort();
        deleteLater();
        if (m_ended)
            m_ended();
        const auto done = std::move(m_done);
        done(std::move(answer));
    }

    std::function<void(HttpAnswer)> m_done;
    std::function<void()> m_ended;
    QString m_host;
    int m_port;
    bool m_valid;
    QTcpSocket m_socket;
    QTimer m_patience;
    QByteArray m_request;
    HttpReply m_reply;
    bool m_over = false;
};

/// The requests that do not wait for their answers take turns: at most six at once to one server, as browsers do, so
/// that a bulk of texts does not open hundreds of connections to the gateway at once. The rest wait in the order asked.
class Turns {
public:
    static constexpr int atOnce = 6;

    void take(Exchange* exchange) {
        Server& server = m_servers[exchange->server()];
        if (server.going < atOnce)
            go(exchange->server(), server, exchange);
        else
            server.waiting.emplace_back(exchange);
    }

private:
    struct Server {
        int going = 0;
        std::deque<QPointer<Exchange>> waiting;
    };

    void go(const QString& name, Server& server, Exchange* exchange) {
        ++server.going;
        exchange->start([this, name] { next(name); });
    }

    void next(const QString& name) {
        Server& server = m_servers[name];
        --server.going;
        while (!server.waiting.empty()) {
            const QPointer<Exchange> exchange = server.waiting.front();
            server.waiting.pop_front();
            if (exchange)
                return go(name, server, exchange);
        }
        if (server.going == 0)
            m_servers.erase(name);
    }

    std::map<QString, Server> m_servers;
};

} // namespace

void httpGet(const QUrl& url, std::chrono::milliseconds patience, std::function<void(HttpAnswer)> done) {
    static Turns turns;
    auto* exchange = new Exchange(url, patience, std::move(done));
    if (exchange->isValid())
        turns.take(exchange);
}

HttpAnswer httpGet(const QUrl& url, std::chrono::milliseconds patience) {
    QEventLoop loop;
    HttpAnswer answer;
    // It takes no turn. It always ends, at the latest when its patience runs out, and only then does this loop.
    auto* exchange = new Exchange(url, patience, [&](HttpAnswer given) {
        answer = std::move(given);
        loop.quit();
    });
    if (exchange->isValid())
        exchange->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return answer;
}

} // namespace os
