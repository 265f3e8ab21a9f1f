/*
 * Turns a letter into one mail and hands it to the desktop's mail client or to the SMTP server.
 */
#include "contact/mail.h"

#include "platform/os/mail.h"
#include "runtime/configuration.h"
#include "runtime/mail.h"

#include <QFileInfo>

namespace contact {

void sendLetter(const Letter& letter, Handing handing) {
    os::Mail mail{.to = letter.to.trimmed(), .subject = letter.subject.trimmed(), .body = letter.body};
    if (const QString path = letter.attachment.trimmed(); !path.isEmpty()) {
        // Checked ahead of both ways out, so a missing attachment stops the letter before a mail
        // service is asked.
        if (!QFileInfo(path).isFile())
            throw Error("郵件附件 " + path + " 不存在");
        mail.attachments << path;
    }
    const os::SmtpServer server = rt::smtpServer();
    if (handing == Handing::Window || server.host.isEmpty())
        return os::composeMail(mail);
    // The server's account is the fallback sender.
    mail.from = rt::configuration("mail/from", server.account);
    os::sendMail(server, mail);
}

} // namespace contact
