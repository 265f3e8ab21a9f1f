// A web server on 127.0.0.1 for the tests of what the program asks of the web: it notes the head of every request and
// meets it as the test says, well or badly.
//
//     test::WebServer server;
//     server.meet = test::WebServer::closeUnanswered();
//     ... the program asks server.url("/a?b=1") ...
//     EXPECT_EQ(server.requests.size(), 1);
#pragma once

#include <QByteArray>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

#include <functional>

class QTcpSocket;

namespace test {

class WebServer {
public:
    /// What the server does with a connection once a request's head has come whole on it.
    using Meet = std::function<void(QTcpSocket&)>;

    /// Writes `reply` and closes; with `cuts`, it writes the pieces between those places one by one, a moment apart.
    static Meet answer(const QByteArray& reply, std::vector<qsizetype> cuts = {});
    /// Closes the connection without a word.
    static Meet closeUnanswered();
    /// Shuts its reading half, so that the request cannot be read again, and then answers and closes.
    static Meet answerAfterShuttingItsReading(const QByteArray& reply);
    /// Keeps the connection open and says nothing.
    static Meet silence();

    WebServer();
    ~WebServer();
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;

    quint16 port() const { return m_server.serverPort(); }
    /// This server's address with the path and query given as they stand.
    QUrl url(const QString& pathAndQuery) const;
    /// Stops listening: a connection is then refused.
    void stop() { m_server.close(); }

    Meet meet = answer("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nOK");
    /// The head of each request, whole, in the order in which they came, and the number of connections made.
    QList<QByteArray> requests;
    int connections = 0;
    /// The first line of each request, such as "GET /a?b=1 HTTP/1.1".
    QStringList requestLines() const;

private:
    QTcpServer m_server;
};

} // namespace test
