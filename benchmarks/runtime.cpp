// What drawing a document's number costs once ten years of daily counters have piled up, what a start spends on
// bringing the site's layouts and scripts up to the program's, how long the largest answer of the SMS gateway holds
// the window while its balance is picked out, and how long at most the window waits while an answer comes in pieces.
// Links: test_folder
#include "harness/harness.h"

#include "data/eg/counters.h"
#include "platform/os/web.h"
#include "runtime/numbering.h"
#include "runtime/site_copies.h"
#include "runtime/sms.h"
#include "support/folder/folder.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QUrl>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

using eg::egqseqno;

namespace {

/// The least that a save can be.
void writeOneRow() {
    db::Transaction transaction(rt::database());
    transaction.insert(db::Row(eg::cseqno).set(eg::cseqno.seqno, "1"));
    transaction.commit();
}

db::Rows tenYearsOfDays() {
    db::Rows rows;
    for (QDate day(2014, 1, 1); day.year() < 2024; day = day.addDays(1))
        rows.push_back(db::Row(egqseqno).set(egqseqno.seqno, day.toString("yyyyMMdd") + "05"));
    return rows;
}

/// A server on 127.0.0.1 in a thread of its own, so that its writing costs the window nothing: it answers one request
/// with `answer` as fast as the connection takes it, and closes.
class OneAnswer {
public:
    explicit OneAnswer(QByteArray answer) : m_answer(std::move(answer)) {
        m_listening = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_listening, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(m_listening, 1) != 0 ||
            ::getsockname(m_listening, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("no port for the server");
        m_port = ntohs(address.sin_port);
        m_serving = std::jthread([this] { serve(); });
    }
    ~OneAnswer() { ::close(m_listening); }

    QUrl url() const { return QUrl(QString("http://127.0.0.1:%1/SmQueryGet.asp").arg(m_port)); }

private:
    void serve() {
        const int connection = ::accept(m_listening, nullptr, nullptr);
        QByteArray request;
        char piece[4096];
        while (!request.contains("\r\n\r\n")) {
            const ssize_t got = ::read(connection, piece, sizeof piece);
            if (got <= 0)
                break;
            request.append(piece, got);
        }
        for (qsizetype at = 0; at < m_answer.size();) {
            const ssize_t sent = ::write(connection, m_answer.constData() + at, size_t(m_answer.size() - at));
            if (sent <= 0)
                break;
            at += sent;
        }
        ::close(connection);
    }

    QByteArray m_answer;
    int m_listening = -1;
    quint16 m_port = 0;
    std::jthread m_serving;
};

/// The longest time that the window does not get to its events while `answer`, of `body`, is read.
double longestStopWhileReading(const QByteArray& answer, const QByteArray& body) {
    const OneAnswer server(answer);
    QTimer beat;
    QElapsedTimer sinceLast;
    qint64 longest = 0;
    QObject::connect(&beat, &QTimer::timeout, [&] { longest = std::max(longest, sinceLast.restart()); });
    beat.start(0);
    sinceLast.start();
    const os::HttpAnswer read = os::httpGet(server.url(), std::chrono::seconds(60));
    longest = std::max(longest, sinceLast.elapsed());
    if (read != body)
        throw std::runtime_error("the answer did not come whole");
    return double(longest);
}

} // namespace

void bench::measure() {
    test::ProgramFolder folder;
    folder.store(tenYearsOfDays());
    const Trial draw = timed([] { rt::getbotn(egqseqno.seqno, {}, rt::Draw::Take, {"20230615", 2}); });
    compare("number_after_ten_years_to_one_row", 3, draw, timed(writeOneRow));
    // Every copy is read and fingerprinted, and none needs writing: the folder as every start but the first finds it.
    compare("site_copies_at_start_to_one_row", 10, timed(rt::updateSiteCopies), timed(writeOneRow));

    // Answers of the most that the gateway's reading takes, 16 MB: tags, and filler after the balance.
    constexpr qsizetype most = 16 << 20;
    for (const auto& [name, answer] :
         {std::pair{"tags", "<b>AccountPoint=152</b>" + QByteArray("<br>").repeated(most / 4 - 6)},
          {"filler", "AccountPoint=152" + QByteArray(most - 16, 'x')}}) {
        Seconds slowest{};
        for (int trial = 0; trial < 5; ++trial)
            slowest = std::max(slowest, timeOf([&] { rt::smsBalance(answer); }));
        report(std::string("sms_balance_of_16_mb_of_") + name + "_ms", slowest.count() * 1000, 100);
    }

    // An answer of 8 MB in chunks of one byte, the most that a gateway's framing can cost a reading.
    QByteArray chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    const QByteArray body = "AccountPoint=152" + QByteArray((8 << 20) - 16, 'x');
    chunked.reserve(chunked.size() + body.size() * 6 + 5);
    for (const char c : body)
        chunked.append("1\r\n").append(c).append("\r\n");
    chunked.append("0\r\n\r\n");
    double slowest = 0;
    for (int trial = 0; trial < 3; ++trial)
        slowest = std::max(slowest, longestStopWhileReading(chunked, body));
    report("sms_answer_of_8_mb_in_one_byte_chunks_longest_stop_ms", slowest, 100);
}
