// One GET to a web server, against real servers on this machine that answer well and badly.
#include "platform/os/web.h"
#include "support/testing.h"
#include "support/web/web.h"

#include <QTest>

namespace {

using namespace std::chrono_literals;
using test::WebServer;

TEST(HttpGet, IsAskedOnceAndFailsWhenTheServerClosesWithoutAnAnswer) {
    WebServer server;
    server.meet = WebServer::closeUnanswered();
    EXPECT_EQ(os::httpGet(server.url("/q?a=1"), 2s), std::nullopt);
    QTest::qWait(100);
    EXPECT_EQ(server.requests.size(), 1);
    EXPECT_EQ(server.connections, 1);
}

TEST(HttpGet, IsAskedOnceWhenTheServerAnswersAfterShuttingItsReading) {
    int answered = 0, requests = 0;
    for (int i = 0; i < 20; ++i) {
        WebServer server;
        server.meet = WebServer::answerAfterShuttingItsReading("HTTP/1.0 200 OK\r\n\r\nAccountPoint=152\r\n");
        answered += os::httpGet(server.url("/q?a=1"), 2s) == "AccountPoint=152\r\n";
        QTest::qWait(5);
        requests += server.requests.size();
    }
    EXPECT_EQ(answered, 20);
    EXPECT_EQ(requests, 20);
}

} // namespace
