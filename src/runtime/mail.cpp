/*
 * Opens a message in the user's mail client or sends one over SMTP, with the server's details read
 * from the configuration. In both ways attachments pass through attachmentPath, which refuses key
 * files. zqmail lets errors reach its caller, while SendMailByGmail turns them into a message and
 * false.
 */
#include "runtime/mail.h"

#include "runtime/configuration.h"
#include "runtime/messages.h"
#include "runtime/texts.h"
#include "runtime/workstation.h"

namespace rt {
namespace {

constexpr int mostAttachments = 99;

QString attachmentPath(const QString& name) {
    const QString path = resolvePath(name);
    // The refusal comes before existingFiles looks whether the file exists, so one such name in
    // its list stops the whole mail.
    if (isKeyFile(path))
        throw Error("金鑰檔不可作為附件");
    return path;
}

QStringList existingFiles(const QString& files) {
    QStringList paths;
    for (const QString& name : M_Carray(files, ";", mostAttachments)) {
        if (name.trimmed().isEmpty())
            break;
        if (const QString path = attachmentPath(name); QFileInfo(path).isFile())
            paths << path;
    }
    return paths;
}

os::SmtpServer serverFor(const MailAccount& account) {
    os::SmtpServer server{.host = configuration("mail/host"), .account = account.name, .password = account.password};
    // The port that os::SmtpServer starts with is the fallback when none is configured.
    server.port = configuration("mail/port", QString::number(server.port)).toInt();
    // Text that is empty or no number reads as 0, which leaves the default time in place.
    if (const int seconds = configuration("mail/seconds").toInt(); seconds > 0)
        server.seconds = seconds;
    if (const QString file = configuration("mail/certificates"); !file.isEmpty())
        server.authorities = resolvePath(file);
    return server;
}

void tellFailure(const os::MailFailure& failure) {
    show({.kind = 'W',
          .title = "傳送失敗",
          .text = QString("錯誤代號: %1\r錯誤行號: %2\r錯誤訊息: ").arg(failure.code, 10).arg(failure.line, 10) +
                  failure.message()});
}

} // namespace

void zqmail(const QString& address, const QString& subject, const QString& text, const QString& attachment) {
    os::Mail mail{.to = address, .subject = subject, .body = text};
    if (!attachment.trimmed().isEmpty())
        mail.attachments << attachmentPath(attachment);
    os::composeMail(mail);
}

os::SmtpServer smtpServer() {
    return serverFor({configuration("mail/account"), secret("mail/password")});
}

bool SendMailByGmail(const QString& from, const QString& to, const QString& subject, const QString& body,
                     const QString& files, const std::optional<MailAccount>& account) {
    // The attachments and the server's settings are worked out inside the try as well, so that a
    // refused key file is told to the user like a failed sending.
    try {
        const os::Mail mail{.from = from,
                            .to = to,
                            .blindCopy = from,
                            .subject = subject,
                            .body = body,
                            .isHtml = body.startsWith("<HTML>", Qt::CaseInsensitive),
                            .attachments = existingFiles(files)};
        os::sendMail(account ? serverFor(*account) : smtpServer(), mail);
    } catch (const os::MailFailure& failure) {
        tellFailure(failure);
        return false;
    } catch (const Error& error) {
        tellFailure({0, error.message()});
        return false;
    }
    show({.title = "傳送成功", .text = "郵件已傳送成功至\r" + to});
    return true;
}

} // namespace rt
