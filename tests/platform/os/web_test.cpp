// One GET to a web server, against real servers on this machine that answer well and badly, and the reader of the
// answers on its own.
#include "platform/os/web.h"
#include "support/testing.h"
#include "support/web/web.h"

#include <QTcpSocket>
#include <QTest>

namespace {

using namespace std::chrono_literals;
using test::WebServer;
using State = os::HttpReply::State;

// The server gives each reply in pieces cut at the listed offsets, so a read may end in the middle
// of a line, a chunk or the body. The expected value must not depend on those cuts or on which of
// the three ways of marking the end the reply uses.
TEST(HttpGet, ReadsAnAnswerHoweverItsEndIsGivenAndInWhateverPiecesItComes) {
    const QByteArray counted = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello";
    // The first size carries an extension (";name=x") and the last chunk is followed by a trailer
    // field. Neither belongs to the content: only the 5 bytes "hello" and the 6 bytes " world" may
    // come out.
    const QByteArray chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                               "5;name=x\r\nhello\r\n6\r\n world\r\n0\r\nChecked: yes\r\n\r\n";
    const struct {
        const char* what;
        QByteArray reply;
        // Byte offsets into the reply. In `counted` the status line fills bytes 0 to 16 and the
        // body starts at 38, so 6, 25 and 40 fall in the status line, the length field and the
        // body. In `chunked` the body starts at 47, so 50, 60 and 80 fall in the first size line,
        // in "hello" and in the trailer.
        std::vector<qsizetype> cuts;
        // An empty answer and no answer are different results: the 204 gives "", while an error
        // status, a redirection or a reply that breaks off gives nullopt. A body cut short is
        // never handed on in part.
        os::HttpAnswer expected;
    } cases[] = {
        {"counted", counted, {}, "hello"},
        {"counted, cut in the status line, a header and the body", counted, {6, 25, 40}, "hello"},
        {"counted, with more than it counts", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nhello", {}, "he"},
        {"chunked, cut in a size, a chunk and the trailer", chunked, {50, 60, 80}, "hello world"},
        {"to the close", "HTTP/1.0 200 OK\r\n\r\nAccountPoint=152\r\n", {}, "AccountPoint=152\r\n"},
        {"to the close, in pieces", "HTTP/1.0 200 OK\r\n\r\nAccountPoint=152\r\n", {10, 21}, "AccountPoint=152\r\n"},
        {"after an interim answer",
         "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\nx",
         {},
         "x"},
        {"without content", "HTTP/1.1 204 No Content\r\n\r\n", {}, ""},
        {"a 500", "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 3\r\n\r\nbad", {}, std::nullopt},
        {"a redirection", "HTTP/1.1 302 Found\r\nLocation: /elsewhere\r\nContent-Length: 0\r\n\r\n", {}, std::nullopt},
        {"closed inside the counted body", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nhello", {}, std::nullopt},
        {"closed inside a chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n9\r\nhel", {}, std::nullopt},
        {"closed inside the head", "HTTP/1.1 200 OK\r\nContent-", {}, std::nullopt},
        {"not HTTP", "AccountPoint=152\r\n\r\n", {}, std::nullopt},
    };
    WebServer server;
    for (const auto& each : cases) {
        server.meet = WebServer::answer(each.reply, each.cuts);
        EXPECT_EQ(os::httpGet(server.url("/q"), 5s), each.expected) << each.what;
    }
    // A repeated request could arrive after httpGet has returned. Waiting here lets the event loop
    // accept it before the counts are taken.
    QTest::qWait(50);
    EXPECT_EQ(server.requests.size(), std::size(cases)) << "one request each";
    // Connections are counted apart from requests, since one opened without sending anything would
    // not show among the requests.
    EXPECT_EQ(server.connections, std::size(cases));
}

TEST(HttpGet, WritesTheRequestAsTheGatewayAlwaysSawItButAsksForTheCloseAndForNoCompression) {
    WebServer server;
    // The escapes must reach the server as written. Decoding "%2541" once would turn it into
    // "%41", and %A4 is not valid UTF-8 on its own, so a round trip through text could change it.
    const QString query = "/SmQueryGet.asp?username=a%26b%3D%A4%40&password=Secret%20%2B%23%2541";
    ASSERT_EQ(os::httpGet(server.url(query), 5s), "OK");
    ASSERT_EQ(os::httpGet(server.url({}), 5s), "OK");
    ASSERT_EQ(server.requests.size(), 2);
    // Splitting at the line feed leaves the carriage return on each line, so the expected strings
    // end in '\r' and thereby check the line ends too.
    const QList<QByteArray> head = server.requests[0].split('\n');
    EXPECT_EQ(head.mid(0, 3), (QList<QByteArray>{"GET " + query.toLatin1() + " HTTP/1.1\r",
                                                 "Host: 127.0.0.1:" + QByteArray::number(server.port()) + '\r',
                                                 "Connection: close\r"}));
    EXPECT_TRUE(head.contains("User-Agent: Mozilla/5.0\r"));
    // The reader takes chunks apart but does not unpack gzip, as the gzip case of the HttpReply
    // test shows, so a compressed body would reach the caller still packed.
    EXPECT_FALSE(server.requests[0].contains("Accept-Encoding"));
    EXPECT_TRUE(server.requests[1].startsWith("GET / HTTP/1.1\r\n")) << "a bare address asks for the root";
}

TEST(HttpGet, EndsOnceTheAnswerIsWholeWithoutWaitingForTheClose) {
    WebServer server;
    // The socket is left open after the reply, so the length alone tells where the answer ends. A
    // client that waited for the close would use up its 2 s and fail.
    server.meet = [](QTcpSocket& socket) { socket.write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nOK"); };
    EXPECT_EQ(os::httpGet(server.url("/q"), 2s), "OK");
}

TEST(HttpGet, FailsAfterOneRequestWhenTheAnswerCannotBeHad) {
    WebServer server;
    server.meet = WebServer::closeUnanswered();
    EXPECT_EQ(os::httpGet(server.url("/q?a=1"), 2s), std::nullopt) << "closed without an answer";
    server.meet = WebServer::silence();
    EXPECT_EQ(os::httpGet(server.url("/q?a=1"), 200ms), std::nullopt) << "silent past the patience";
    QTest::qWait(100);
    // Two calls, two requests: neither the early close nor the silence may lead to a second try,
    // because the server could already have acted on the first.
    EXPECT_EQ(server.requests.size(), 2);
    EXPECT_EQ(server.connections, 2);

    server.stop();
    EXPECT_EQ(os::httpGet(server.url("/q?a=1"), 2s), std::nullopt) << "nothing listening";
    EXPECT_EQ(os::httpGet(QUrl("https://127.0.0.1/q"), 2s), std::nullopt) << "not plain HTTP";
    EXPECT_EQ(os::httpGet(QUrl("http:///q"), 2s), std::nullopt) << "no host";
}

/// An answer that ends with the close, as a plain gateway gives it. Qt's own client asked such a server a second time
/// nearly always when the process ran on one core (taskset -c 0), and now and then under load.
TEST(HttpGet, IsAskedOnceWhenTheAnswerEndsWithTheClose) {
    const QByteArray reply = "HTTP/1.0 200 OK\r\n\r\nAccountPoint=152\r\n";
    // Both ways end the body with the close. They differ in what the server does with its reading
    // side before it answers, which a client may notice before it has read the answer.
    for (const auto& [meet, what] :
         {std::pair{WebServer::answer(reply), "closed after the answer"},
          std::pair{WebServer::answerAfterShuttingItsReading(reply), "its reading shut before the answer"}}) {
        int answered = 0, requests = 0;
        // Whether a second request is sent depends on timing, so one good run proves little. Each
        // of the 20 rounds has a server of its own, and the sums are checked after the loop.
        for (int i = 0; i < 20; ++i) {
            WebServer server;
            server.meet = meet;
            answered += os::httpGet(server.url("/q?a=1"), 2s) == "AccountPoint=152\r\n";
            // The server dies at the end of the round, so a late second request has to be let in
            // before its requests are counted.
            QTest::qWait(5);
            requests += server.requests.size();
        }
        EXPECT_EQ(answered, 20) << what;
        EXPECT_EQ(requests, 20) << what;
    }
}

TEST(HttpGet, WithoutWaitingTellsItsEndLaterAndOnce) {
    WebServer server;
    int told = 0;
    os::HttpAnswer answer;
    // The callbacks write to locals of this test by reference, so the test has to see both ends
    // before it returns.
    os::httpGet(server.url("/q"), 2s, [&](os::HttpAnswer given) { ++told, answer = given; });
    os::httpGet(QUrl("http:///q"), 2s, [&](os::HttpAnswer given) { ++told, answer = given; });
    // No event loop has run since the two calls, so a count above 0 would mean that httpGet called
    // back from within itself. The address without a host, which can be refused at once, must keep
    // to this as well.
    EXPECT_EQ(told, 0) << "not before the caller has gone on";
    EXPECT_TRUE(QTest::qWaitFor([&] { return told == 2; }, 5000));
    // Both ends have been told by now; the extra wait would let a second telling of either show up
    // in the count.
    QTest::qWait(50);
    EXPECT_EQ(told, 2);
    EXPECT_EQ(server.requests.size(), 1);
}

TEST(HttpGet, WithoutWaitingGoesAtMostSixAtOnceToAServerAndTheRestInTurn) {
    WebServer server;
    // Silence keeps each request open until its 1 s has run out, so the places stay taken while
    // the connections are counted.
    server.meet = WebServer::silence();
    QList<int> told;
    for (int i = 0; i < 8; ++i)
        os::httpGet(server.url("/q?n=" + QString::number(i)), 1s,
                    [&told, i](const os::HttpAnswer& answer) { told << (answer ? -1 : i); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests.size() == 6; }, 5000));
    // Long enough for a seventh connection to show, and well short of the 1 s after which the
    // first six give up and make room.
    QTest::qWait(200);
    EXPECT_EQ(server.connections, 6) << "the others wait";
    ASSERT_TRUE(QTest::qWaitFor([&] { return told.size() == 8; }, 10'000));
    // Requests that run out together may end in any order. Sorting leaves the check that each
    // number was told once; an answer would have put a -1 in the list.
    std::sort(told.begin(), told.end());
    EXPECT_EQ(told, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7})) << "each failed, once";
    ASSERT_EQ(server.requests.size(), 8);
    EXPECT_TRUE(server.requests[6].startsWith("GET /q?n=6 ") && server.requests[7].startsWith("GET /q?n=7 "))
        << "in the order asked";
}

/// The reader alone, given the bytes at once and then one by one: the cuts must not matter.
TEST(HttpReply, ReadsTheFramingOfTheBodyAndRefusesWhatIsNoAnswer) {
    const struct {
        const char* what;
        QByteArray bytes;
        // Whether the connection closes after the last byte. A body without a length or chunks
        // becomes Whole only through this; a counted or chunked one is Whole without it and Broken
        // if the close comes too early.
        bool closed;
        // This is about framing alone: a 404 is Whole here, and it is httpGet that turns an error
        // status into no answer. The two oversized heads are Broken although the connection is
        // still open, so the reader gives up on their size and does not wait for an end.
        State state;
        // Stays 0 until a status line has been understood. A fault found later, in a field or in
        // the body, leaves the status readable.
        int status;
        // Chunk sizes are hexadecimal, so "A" announces the ten bytes 0123456789. Bytes past the
        // counted end, such as "MORE", are left out.
        QByteArray body;
    } cases[] = {
        {"counted", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhelloMORE", false, State::Whole, 200, "hello"},
        {"a length repeated alike", "HTTP/1.1 200 OK\r\ncontent-length: 2, 2\r\n\r\nhi", false, State::Whole, 200,
         "hi"},
        {"two lengths", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Length: 3\r\n\r\nhi", false, State::Broken,
         200, ""},
        {"a length that is no number", "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n", false, State::Broken, 200, ""},
        {"a length past what is kept", "HTTP/1.1 200 OK\r\nContent-Length: 99999999999\r\n\r\n", false, State::Broken,
         200, ""},
        {"chunked over a length",
         "HTTP/1.1 200 OK\r\nContent-Length: 99\r\nTransfer-Encoding: gzip, Chunked\r\n\r\n"
         "3\r\nabc\r\nA\r\n0123456789\r\n0\r\n\r\n",
         false, State::Whole, 200, "abc0123456789"},
        {"a chunk longer than its size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabcd\r\n", false,
         State::Broken, 200, "abc"},
        {"a chunk size that is no number", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", false,
         State::Broken, 200, ""},
        {"to the close, lines ended by LF", "HTTP/1.0 200 OK\nServer: x\n\nbody\n", true, State::Whole, 200, "body\n"},
        {"to the close, still open", "HTTP/1.0 200 OK\r\n\r\nbody", false, State::Reading, 200, "body"},
        {"closed inside the counted body", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nbody", true, State::Broken, 200,
         "body"},
        {"an interim answer, then the final one", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 404 Not Found\r\n\r\n", true,
         State::Whole, 404, ""},
        {"no content despite a length", "HTTP/1.1 204 No Content\r\nContent-Length: 5\r\n\r\n", false, State::Whole,
         204, ""},
        {"no reason phrase", "HTTP/1.1 200\r\nContent-Length: 1\r\n\r\nx", false, State::Whole, 200, "x"},
        {"another version", "HTTP/2 200\r\n\r\n", false, State::Broken, 0, ""},
        {"a status of two digits", "HTTP/1.1 20 OK\r\n\r\n", false, State::Broken, 0, ""},
        {"a field without a name", "HTTP/1.1 200 OK\r\n: x\r\n\r\n", false, State::Broken, 200, ""},
        {"a blank inside a name", "HTTP/1.1 200 OK\r\nContent Length: 1\r\n\r\n", false, State::Broken, 200, ""},
        {"a folded field", "HTTP/1.1 200 OK\r\nX: a\r\n b\r\nContent-Length: 1\r\n\r\nx", false, State::Whole, 200,
         "x"},
        {"nothing at all", "", true, State::Broken, 0, ""},
        {"a head without end", "HTTP/1.1 200 OK\r\nX: " + QByteArray(70'000, 'a'), false, State::Broken, 200, ""},
        {"a head of many lines", "HTTP/1.1 200 OK\r\n" + QByteArray("X: 1\r\n").repeated(20'000), false, State::Broken,
         200, ""},
    };
    // The first piece size is longer than the reply, so everything goes in with one call; the
    // second feeds single bytes. For the empty reply read is not called at all and close alone
    // decides.
    for (const auto& each : cases)
        for (const qsizetype piece : {each.bytes.size() + 1, qsizetype{1}}) {
            os::HttpReply reply;
            for (qsizetype at = 0; at < each.bytes.size(); at += piece)
                reply.read(QByteArrayView(each.bytes).sliced(at, std::min(piece, each.bytes.size() - at)));
            if (each.closed)
                reply.close();
            EXPECT_EQ(reply.state(), each.state) << each.what << ", in pieces of " << piece;
            EXPECT_EQ(reply.status(), each.status) << each.what;
            // How much of the body a broken reply still holds is not checked, so the body given in
            // those rows binds nothing.
            if (reply.state() != State::Broken)
                EXPECT_EQ(reply.body(), each.body) << each.what;
            EXPECT_EQ(reply.fault().isEmpty(), reply.state() != State::Broken) << each.what;
        }
}

} // namespace
