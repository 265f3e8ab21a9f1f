/*
 * Sends real mail to a small SMTP server that runs on a second thread, and checks both what the
 * server heard and what the user was told. The fixture makes a certificate for localhost and
 * points the mail settings at it; heardDuring starts the server, learns its port, runs the sending
 * code and returns the conversation. An empty conversation means that the sender gave up before
 * its first command.
 */
#include "platform/os/programs.h"
#include "runtime/configuration.h"
#include "runtime/mail.h"
#include "support/folder/folder.h"

#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QThread>

#include <future>

using testing::HasSubstr;
using testing::Not;

namespace {

/// Takes one connection on the loopback, speaks SMTP over TLS, and keeps all that it was sent.
class SmtpServer : QTcpServer {
public:
    SmtpServer(const QByteArray& certificate, const QByteArray& key) : m_certificate(certificate), m_key(key) {}

    // The port is handed over only after listen has chosen a free one, so a sender that waits for
    // it can connect at once. If nobody connects within 30 seconds, or the TLS handshake fails,
    // the result is an empty text.
    std::string serve(std::promise<int>& port) {
        listen(QHostAddress::LocalHost);
        port.set_value(serverPort());
        waitForNewConnection(30'000);
        if (m_socket.isOpen() && m_socket.waitForEncrypted())
            converse();
        return m_heard.toStdString();
    }

private:
    // Encryption starts before a word of SMTP is exchanged, so even the greeting goes over TLS.
    // The key is read as an elliptic curve key and has to match the kind that the fixture asks
    // openssl for.
    void incomingConnection(qintptr descriptor) override {
        m_socket.setSocketDescriptor(descriptor);
        m_socket.setLocalCertificate(QSslCertificate(m_certificate));
        m_socket.setPrivateKey(QSslKey(m_key, QSsl::Ec));
        m_socket.setPeerVerifyMode(QSslSocket::VerifyNone);
        m_socket.startServerEncryption();
    }

    // Sends a text, which may be empty, and returns the next line from the sender, or an empty one
    // when the connection ends or stays silent.
    QByteArray reply(const QByteArray& text) {
        m_socket.write(text);
        m_socket.flush();
        // Lines already received are looked for first: a mail's body can arrive many lines at a
        // time, and waiting for more would then stall.
        while (!m_socket.canReadLine() && m_socket.waitForReadyRead()) {
        }
        const QByteArray line = m_socket.readLine();
        m_heard += line;
        return line;
    }

    void converse() {
        // Each reply returns the sender's next command, which drives the next round; the empty
        // line after the sender hangs up ends the loop.
        for (QByteArray line = reply("220 ready\r\n"); !line.isEmpty();) {
            if (line.startsWith("EHLO")) {
                line = reply("250-hello\r\n250 AUTH PLAIN\r\n");
            } else if (line.startsWith("AUTH")) {
                // The length is given because the name and password are parted by a zero byte,
                // where a plain literal would end: 3 + 1 + 6 = 10.
                const bool known = QByteArray::fromBase64(reply("334 \r\n")).endsWith(QByteArray("amy\0secret", 10));
                line = reply(known ? "235 welcome\r\n" : "535 unknown\r\n");
            } else if (line.startsWith("DATA")) {
                // The body ends at a line with a lone dot. The empty reply sends nothing and just
                // reads on.
                for (line = reply("354 go on\r\n"); !line.isEmpty() && line != ".\r\n";)
                    line = reply({});
                line = reply("250 queued\r\n");
            } else {
                line = reply(line.startsWith("QUIT") ? "221 bye\r\n" : "250 ok\r\n");
            }
        }
    }

    QByteArray m_certificate;
    QByteArray m_key;
    QSslSocket m_socket;
    QByteArray m_heard;
};

struct Mail : testing::Test, test::ProgramFolder {
    Mail() {
        // The certificate signs itself, so the one file server.pem is both what the server
        // presents and what the sender is told to trust. It names localhost alone, and the key has
        // no passphrase, as the server reads it without one.
        os::outputOf("openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes",
                                 "-subj", "/CN=localhost", "-addext", "subjectAltName=DNS:localhost", "-keyout",
                                 path("server.key"), "-out", path("server.pem")});
        rt::setConfiguration("mail/host", "localhost");
        rt::setConfiguration("mail/certificates", "server.pem");
        rt::setConfiguration("mail/account", "amy");
        rt::setSecret("mail/password", "secret");
    }

    /// What the server heard while `send` ran.
    std::string heardDuring(const std::function<void()>& send) {
        // The order matters: the port is known once the server listens, the sending follows, and
        // heard is read only after the thread has ended, since that thread writes it.
        std::promise<int> port;
        std::string heard;
        const std::unique_ptr<QThread> thread(
            QThread::create([&] { heard = SmtpServer(read("server.pem"), read("server.key")).serve(port); }));
        thread->start();
        rt::setConfiguration("mail/port", QString::number(port.get_future().get()));
        send();
        thread->wait();
        return heard;
    }

    void expectFailure(const std::optional<rt::MailAccount>& account = {}) {
        EXPECT_FALSE(rt::SendMailByGmail("amy@firm.tw", "bob@site.tw", "報價", "內文", {}, account));
        const std::vector<rt::Message> shown = takeMessages();
        // Asserted rather than expected, because the lines below read the first message.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].title, "傳送失敗");
        EXPECT_THAT(shown[0].text.toStdString(),
                    testing::MatchesRegex("錯誤代號: [ 0-9]{10}\r錯誤行號: [ 0-9]{10}\r錯誤訊息: .+"));
    }
};

std::string base64(const QByteArray& text) {
    return text.toBase64().toStdString();
}

} // namespace

TEST_F(Mail, GoesOverTlsWithItsAttachments) {
    write("估價.pdf", "first file");
    write("b.pdf", "second file");
    // The comma inside the quotes belongs to the name; the semicolon parts the two recipients. The
    // sender gets a copy too, which shows in RCPT TO but in no Bcc header.
    const QString to = "\"王, 先生\" <bob@site.tw>; eve@site.tw";
    const std::string heard = heardDuring([&] {
        EXPECT_TRUE(rt::SendMailByGmail("amy@firm.tw", to, "報價", "<html>內文", "missing.pdf;估價.pdf;;b.pdf"));
    });
    EXPECT_EQ(messages(), Said{"郵件已傳送成功至\r" + to});
    for (const std::string& part : std::vector<std::string>{
             "RCPT TO:<bob@site.tw>", "RCPT TO:<eve@site.tw>", "RCPT TO:<amy@firm.tw>", base64("王, 先生"),
             "Subject: =?UTF-8?B?" + base64("報價"), "text/html", base64("<html>內文"), base64("first file"),
             "filename*=UTF-8''%E4%BC%B0%E5%83%B9.pdf"})
        EXPECT_THAT(heard, HasSubstr(part));
    EXPECT_THAT(heard, Not(HasSubstr(base64("second file"))));
    EXPECT_THAT(heard, Not(HasSubstr("Bcc")));
}

TEST_F(Mail, AFailureIsToldAndAnswersFalse) {
    EXPECT_THAT(heardDuring([&] { expectFailure(rt::MailAccount{"amy", "wrong"}); }), Not(HasSubstr("DATA")));
    EXPECT_FALSE(rt::SendMailByGmail("amy@firm.tw", "bob@site.tw", "報價\r\nBcc: spy@elsewhere.com", ""));
    EXPECT_TRUE(messages().value(0).endsWith("不可含有換行"));
}

TEST_F(Mail, TheKeyOfTheStoredPasswordsIsNeverAttached) {
    // The link has an ordinary name, so the refusal must come from the file that it leads to.
    ASSERT_TRUE(QFile::link(path("quentrel.key"), path("a.pdf")));
    EXPECT_FALSE(rt::SendMailByGmail("amy@firm.tw", "bob@site.tw", "", "", "a.pdf"));
    EXPECT_TRUE(messages().value(0).endsWith("金鑰檔不可作為附件"));
}

TEST_F(Mail, NothingIsSaidToAServerThatCannotProveItsName) {
    // Each case breaks one condition alone: first the address is reached under a name that the
    // certificate lacks, then the name is right but server.pem is no longer listed as trusted.
    // Neither may get as far as giving the account.
    rt::setConfiguration("mail/host", "127.0.0.1");
    EXPECT_EQ(heardDuring([&] { expectFailure(); }), "");
    rt::setConfiguration("mail/host", "localhost");
    rt::setConfiguration("mail/certificates", "");
    EXPECT_EQ(heardDuring([&] { expectFailure(); }), "");
}
