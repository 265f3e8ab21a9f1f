/*
 * Listens on a local port, collects what each connection sends until a request head is complete,
 * notes that head and hands the socket to `meet`. The static functions build the values for
 * `meet`. Everything is driven by Qt signals and timers, so an event loop must run in the server's
 * thread while a client waits.
 */
#include "support/web/web.h"

#include <QTcpSocket>
#include <QTimer>

#include <sys/socket.h>

namespace test {

// `cuts` are positions in the reply, ascending and within its length. Ten bytes with cuts {3, 7}
// give pieces of 3, 4 and 3 bytes, written after 0, 30 and 60 ms.
WebServer::Meet WebServer::answer(const QByteArray& reply, std::vector<qsizetype> cuts) {
    return [reply, cuts](QTcpSocket& socket) {
        QList<QByteArray> pieces;
        qsizetype from = 0;
        for (const qsizetype cut : cuts)
            pieces << reply.sliced(from, cut - from), from = cut;
        pieces << reply.sliced(from);
        for (qsizetype i = 0; i < pieces.size(); ++i)
            QTimer::singleShot(30 * i, &socket, [&socket, piece = pieces[i], last = i == pieces.size() - 1] {
                socket.write(piece);
                // Pushes the piece out now, so that it is not held back and joined to the next
                // one.
                socket.flush();
                if (last)
                    socket.disconnectFromHost();
            });
    };
}

WebServer::Meet WebServer::closeUnanswered() {
    return [](QTcpSocket& socket) { socket.disconnectFromHost(); };
}

WebServer::Meet WebServer::answerAfterShuttingItsReading(const QByteArray& reply) {
    return [reply](QTcpSocket& socket) {
        ::shutdown(static_cast<int>(socket.socketDescriptor()), SHUT_RD);
        socket.write(reply);
        socket.disconnectFromHost();
    };
}

WebServer::Meet WebServer::silence() {
    return [](QTcpSocket&) {};
}

WebServer::WebServer() {
    // No port is given, so the system picks a free one; port() and url() tell which.
    if (!m_server.listen(QHostAddress::LocalHost))
        throw std::runtime_error("the test's web server cannot listen on 127.0.0.1");
    QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            ++connections;
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            // One buffer for each connection, kept alive by the handler, because a head may arrive
            // in several reads.
            auto received = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received] {
                *received += socket->readAll();
                const qsizetype end = received->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                // The 4 takes in the blank line that ends the head, so even a head without fields
                // contains the "\r\n" that requestLines looks for.
                requests << received->left(end + 4);
                received->remove(0, end + 4);
                // `meet` is looked up at this moment, so a test may change it between requests.
                meet(*socket);
            });
        }
    });
}

WebServer::~WebServer() = default;

QStringList WebServer::requestLines() const {
    QStringList lines;
    for (const QByteArray& head : requests)
        lines << QString::fromLatin1(head.left(head.indexOf("\r\n")));
    return lines;
}

QUrl WebServer::url(const QString& pathAndQuery) const {
    return QUrl("http://127.0.0.1:" + QString::number(port()) + pathAndQuery);
}

} // namespace test
