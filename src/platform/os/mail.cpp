/*
 * Hands a mail to the user's mail client with composeMail, or delivers it over SMTP with libcurl
 * in sendMail. Both first refuse line breaks in the header fields, and both split address fields
 * with mailboxesIn. sendMail runs sendNow on a detached thread and waits for its future, which
 * brings back either completion or the exception. The wait is bounded, so a sending may outlive
 * the call that started it.
 */
#include "platform/os/mail.h"

#include "platform/os/library.h"
#include "platform/os/programs.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QUuid>

#include <curl/curl.h>

#include <future>
#include <thread>

namespace os {
namespace {

constexpr Library libcurl{"curl", 4};
QUENTREL_IMPORT(libcurl, curl_easy_cleanup);
QUENTREL_IMPORT(libcurl, curl_easy_init);
QUENTREL_IMPORT(libcurl, curl_easy_perform);
QUENTREL_IMPORT(libcurl, curl_easy_setopt);
QUENTREL_IMPORT(libcurl, curl_easy_strerror);
QUENTREL_IMPORT(libcurl, curl_mime_addpart);
QUENTREL_IMPORT(libcurl, curl_mime_data);
QUENTREL_IMPORT(libcurl, curl_mime_encoder);
QUENTREL_IMPORT(libcurl, curl_mime_filedata);
QUENTREL_IMPORT(libcurl, curl_mime_free);
QUENTREL_IMPORT(libcurl, curl_mime_headers);
QUENTREL_IMPORT(libcurl, curl_mime_init);
QUENTREL_IMPORT(libcurl, curl_mime_type);
QUENTREL_IMPORT(libcurl, curl_slist_append);
QUENTREL_IMPORT(libcurl, curl_slist_free_all);

/// A client that is there may keep running until its window closes; one that is not fails at once.
constexpr int clientPatience = 1500;
constexpr long connectSeconds = 20;
constexpr long stalledSeconds = 60;
constexpr int watchSeconds = 5; ///< beyond the server's seconds, before a sending that curl has not ended is given up
const char* const timedOut = "郵件伺服器逾時未回應";

void refuseLineBreaks(const Mail& mail) {
    // These fields end up in header lines, where a line break could begin a header of its own and
    // a null character would cut the C string short. The body is not tested, as it travels
    // encoded.
    static const QRegularExpression lineBreak(R"([\r\n\x00])");
    for (const QString& header : {mail.from, mail.to, mail.blindCopy, mail.subject})
        if (header.contains(lineBreak))
            throw MailFailure(0, "郵件地址或主旨不可含有換行");
}

struct Mailbox {
    QString name;
    QString address;
};

std::vector<Mailbox> mailboxesIn(const QString& field) {
    // Commas and semicolons separate entries except inside quotes, so "Lee, Ann" stays one name. A
    // quote that is never closed counts as an ordinary character.
    static const QRegularExpression entry(R"re((?:"[^"]*"|[^,;])+)re");
    static const QRegularExpression named(R"re(^"?(.*?)"?\s*<([^<>]*)>$)re");
    std::vector<Mailbox> mailboxes;
    // Empty pieces, as between two commas, give no mailbox. An entry without angle brackets is
    // taken whole as the address, with an empty name.
    for (const QRegularExpressionMatch& found : entry.globalMatch(field)) {
        const QString text = found.captured().trimmed();
        if (const auto match = named.match(text); match.hasMatch())
            mailboxes.push_back({match.captured(1), match.captured(2)});
        else if (!text.isEmpty())
            mailboxes.push_back({{}, text});
    }
    return mailboxes;
}

/// Any text as words that a header may hold, each short enough for a line.
QByteArray encodedWords(const QString& text) {
    // An encoded word may have 75 characters. Eleven characters take at most 44 bytes in UTF-8,
    // which are 60 in Base64; with the 12 of the frame that makes 72.
    constexpr qsizetype charactersPerWord = 11;
    // Counting whole code points keeps a surrogate pair from being split between two words.
    const QList<uint> characters = text.toUcs4();
    QByteArrayList words;
    for (qsizetype at = 0; at < characters.size(); at += charactersPerWord) {
        const std::u32string word(characters.begin() + at,
                                  characters.begin() + std::min(at + charactersPerWord, characters.size()));
        words << "=?UTF-8?B?" + QString::fromStdU32String(word).toUtf8().toBase64() + "?=";
    }
    // A line break followed by a blank continues the same header. Empty text gives an empty
    // result.
    return words.join("\r\n ");
}

QByteArray pathOf(const Mailbox& mailbox) {
    // Exactly one @ with something on both sides, and no blanks or angle brackets, since the
    // address is put between brackets below.
    static const QRegularExpression plain(R"(^[^\s<>@]+@[^\s<>@]+$)");
    if (!mailbox.address.contains(plain))
        throw MailFailure(0, QString("郵件地址有誤:%1").arg(mailbox.address));
    return '<' + mailbox.address.toUtf8() + '>';
}

// A mailbox without a name would leave a leading blank, which the trimming takes away.
QByteArray addressHeader(const QString& field) {
    QByteArrayList entries;
    for (const Mailbox& mailbox : mailboxesIn(field))
        entries << QByteArray(encodedWords(mailbox.name) + ' ' + pathOf(mailbox)).trimmed();
    return entries.join(",\r\n ");
}

// The imported functions are objects, so the release function comes in as a reference to one. The
// deleter itself holds no state.
template <const auto& release>
struct Releaser {
    void operator()(auto* resource) const { release(resource); }
};
using List = std::unique_ptr<curl_slist, Releaser<curl_slist_free_all>>;
using Mime = std::unique_ptr<curl_mime, Releaser<curl_mime_free>>;

// curl copies each string, so the entries may be temporaries. The caller owns the list.
List listOf(const QByteArrayList& entries) {
    curl_slist* list = nullptr;
    for (const QByteArray& entry : entries)
        list = curl_slist_append(list, entry.constData());
    return List(list);
}

// Blind recipients are left out here on purpose: they appear only in the envelope that sendNow
// builds, so the other readers do not see them.
List headersOf(const Mail& mail, const Mailbox& sender) {
    return listOf({
        "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1(),
        "From: " + addressHeader(mail.from),
        "To: " + addressHeader(mail.to),
        "Subject: " + encodedWords(mail.subject),
        "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::Id128) + '@' +
            sender.address.section('@', 1).toUtf8() + '>',
    });
}

Mime contentOf(CURL* curl, const Mail& mail) {
    Mime mime(curl_mime_init(curl));
    const QByteArray body = mail.body.toUtf8();
    const QByteArray type = QByteArray(mail.isHtml ? "text/html" : "text/plain") + "; charset=unicode-1-1-utf-8";
    curl_mimepart* text = curl_mime_addpart(mime.get());
    // curl copies the data, so the local body may go when this function returns.
    curl_mime_data(text, body.constData(), body.size());
    curl_mime_type(text, type.constData());
    curl_mime_encoder(text, "base64");
    for (const QString& path : mail.attachments) {
        curl_mimepart* file = curl_mime_addpart(mime.get());
        // An unreadable file is reported here, but its contents are read only during the transfer.
        if (const CURLcode code = curl_mime_filedata(file, QFile::encodeName(path).constData()); code != CURLE_OK)
            throw MailFailure(code, QString("無法讀取附件 %1").arg(path));
        curl_mime_encoder(file, "base64");
        const QByteArray name = QUrl::toPercentEncoding(QFileInfo(path).fileName());
        // The final 1 makes curl the owner of the list, hence release(): freeing it here as well
        // would free it twice. Percent-encoding lets a Chinese file name pass through the header.
        curl_mime_headers(file, listOf({"Content-Disposition: attachment; filename*=UTF-8''" + name}).release(), 1);
    }
    return mime;
}

// The smtps scheme means TLS from the start of the connection. curl copies the string options, so
// the temporaries below need not outlive their calls.
void connectTo(CURL* curl, const SmtpServer& server) {
    QUrl url;
    url.setScheme("smtps");
    url.setHost(server.host.trimmed());
    url.setPort(server.port);
    if (url.host().isEmpty())
        throw MailFailure(0, "未設定郵件伺服器");
    curl_easy_setopt(curl, CURLOPT_URL, url.toEncoded().constData());
    // Keeps curl from using a proxy named in the environment.
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl, CURLOPT_USERNAME, server.account.toUtf8().constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, server.password.toUtf8().constData());
    // Zero would mean curl's own default here and no limit at all for the whole transfer, so at
    // least 1 is passed. With 60 seconds configured, connecting may take 20 and everything
    // together 60.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, std::min<long>(connectSeconds, std::max(server.seconds, 1)));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(std::max(server.seconds, 1)));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L); // the thread is not the program's main thread
    // Less than one byte a second for stalledSeconds ends the transfer as a timeout.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, stalledSeconds);
    if (!server.authorities.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, QFile::encodeName(server.authorities).constData());
}

} // namespace

void composeMail(const Mail& mail) {
    refuseLineBreaks(mail);
    // Inside a URI no text can pass for an option.
    QStringList addresses, fields;
    // The @ stays readable while separators are encoded, so a comma within an address cannot split
    // it. Likewise "A & B" as a subject becomes A%20%26%20B and does not start a new field.
    for (const Mailbox& mailbox : mailboxesIn(mail.to))
        addresses << QUrl::toPercentEncoding(mailbox.address, "@");
    if (!mail.subject.trimmed().isEmpty())
        fields << "subject=" + QUrl::toPercentEncoding(mail.subject);
    if (!mail.body.trimmed().isEmpty())
        fields << "body=" + QUrl::toPercentEncoding(mail.body);

    QStringList arguments{"--utf8"};
    for (const QString& path : mail.attachments)
        arguments << "--attach" << QFileInfo(path).absoluteFilePath();
    arguments << "mailto:" + addresses.join(',') + (fields.isEmpty() ? QString() : '?' + fields.join('&'));
    if (!launch("xdg-email", arguments, clientPatience))
        throw MailFailure(0, "無法開啟郵件程式");
}

namespace {

void sendNow(const SmtpServer& server, const Mail& mail) {
    const std::vector<Mailbox> senders = mailboxesIn(mail.from);
    // The envelope has a single return path, so exactly one sender is accepted. Blind recipients
    // alone do not suffice.
    if (senders.size() != 1 || mailboxesIn(mail.to).empty())
        throw MailFailure(0, "未設定寄件人或收件人");
    QByteArrayList recipients;
    for (const Mailbox& mailbox : mailboxesIn(mail.to + ',' + mail.blindCopy))
        recipients << pathOf(mailbox);

    // Stands before the handle so that it is destroyed after it; curl may write here as long as
    // the handle lives.
    char reason[CURL_ERROR_SIZE] = {};
    const std::unique_ptr<CURL, Releaser<curl_easy_cleanup>> curl(curl_easy_init());
    if (!curl)
        throw MailFailure(CURLE_FAILED_INIT, curl_easy_strerror(CURLE_FAILED_INIT));
    connectTo(curl.get(), server);
    // curl keeps only pointers to the two lists and the content, so they must live until
    // curl_easy_perform has returned.
    const List envelope = listOf(recipients);
    const List headers = headersOf(mail, senders.front());
    const Mime content = contentOf(curl.get(), mail);
    curl_easy_setopt(curl.get(), CURLOPT_MAIL_FROM, pathOf(senders.front()).constData());
    curl_easy_setopt(curl.get(), CURLOPT_MAIL_RCPT, envelope.get());
    curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(curl.get(), CURLOPT_MIMEPOST, content.get());
    curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, reason);
    const CURLcode code = curl_easy_perform(curl.get());
    if (code == CURLE_OPERATION_TIMEDOUT)
        throw MailFailure(code, timedOut);
    // curl's detailed text is preferred; the general one serves when the buffer stayed empty.
    if (code != CURLE_OK)
        throw MailFailure(code, *reason ? reason : curl_easy_strerror(code));
}

} // namespace

void sendMail(const SmtpServer& server, const Mail& mail) {
    refuseLineBreaks(mail);
    // The thread has its own copies, so that it may end after a caller that has stopped waiting for it.
    std::packaged_task<void()> sending([server, mail] { sendNow(server, mail); });
    // The future must be taken before the task is moved into the thread. Unlike one from
    // std::async, it does not block when destroyed, so this function can leave while the thread
    // still runs.
    std::future<void> sent = sending.get_future();
    std::thread(std::move(sending)).detach();
    // curl keeps the deadline; this is a watch over curl.
    const auto end =
        std::chrono::steady_clock::now() + std::chrono::seconds(std::max(server.seconds, 1) + watchSeconds);
    const auto done = [&] { return sent.wait_for(std::chrono::seconds(0)) == std::future_status::ready; };
    QCoreApplication* application = QCoreApplication::instance();
    // A plain wait on the application's thread would freeze its windows, so an event loop runs
    // there and looks every 10 ms whether the sending has ended.
    if (application && application->thread() == QThread::currentThread()) {
        QEventLoop waiting;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, &waiting, [&] {
            if (done() || std::chrono::steady_clock::now() >= end)
                waiting.quit();
        });
        watch.start(10);
        // User input is held back, so that no click can start another action in the middle of this
        // one.
        waiting.exec(QEventLoop::ExcludeUserInputEvents);
    } else {
        sent.wait_until(end);
    }
    // With 30 seconds configured this comes after 35. The thread is not stopped, so the mail may
    // still go out after this failure.
    if (!done())
        throw MailFailure(CURLE_OPERATION_TIMEDOUT, timedOut);
    // Rethrows in the caller's thread whatever sendNow threw.
    sent.get();
}

} // namespace os
