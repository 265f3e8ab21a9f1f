// Mail through the user's own mail client, or straight to an SMTP server.
#pragma once

#include "platform/core/error.h"

#include <QStringList>

#include <source_location>

namespace os {

struct Mail {
    QString from;
    QString to; ///< addresses, each perhaps as "name <address>", separated by commas or semicolons
    QString blindCopy;
    QString subject;
    QString body;
    bool isHtml = false;
    QStringList attachments; ///< paths
};

struct MailFailure : Error {
    MailFailure(int number, const QString& message, std::source_location where = std::source_location::current())
        : Error(message), code(number), line(static_cast<int>(where.line())) {}
    int code; ///< libcurl's, or 0
    int line;
};

/// Opens the mail client's window with the recipient, subject, text and attachments, for the user to send.
/// Throws MailFailure when there is no client, or an address or the subject holds a line break.
void composeMail(const Mail& mail);

struct SmtpServer {
    QString host;
    int port = 465;
    QString account;
    QString password;
    QString authorities; ///< a file of trusted certificates, in place of the system's
    int seconds = 120;   ///< the most that one mail may take, from the connection to the server's last answer
};

/// Sends over TLS, and only to a server whose certificate is trusted and bears its name. Throws MailFailure, also
/// when the server has not done within its seconds. The mail goes from a thread of its own; meanwhile the calling
/// thread, when it runs the event loop, goes on with its timers and its painting, and input waits.
void sendMail(const SmtpServer& server, const Mail& mail);

} // namespace os
