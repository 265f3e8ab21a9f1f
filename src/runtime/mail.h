// Mail from the workstation. The SMTP host and the default account lie under [mail] in quentrel.ini.
#pragma once

#include "platform/os/mail.h"

#include <optional>

namespace rt {

/// Opens a new message in the user's mail client; blank arguments are left out. Throws Error.
void zqmail(const QString& address = {}, const QString& subject = {}, const QString& text = {},
            const QString& attachment = {});

/// The installation's server with its default account. The host is empty when none is set.
os::SmtpServer smtpServer();

struct MailAccount {
    QString name;
    QString password;
};
/// Sends without a window, with a blind copy to the sender, and tells the user how it went. A body that begins with
/// <html> goes as HTML. `files` are separated by ";"; the first empty name ends them, and missing files are left out.
bool SendMailByGmail(const QString& from, const QString& to, const QString& subject, const QString& body,
                     const QString& files = {}, const std::optional<MailAccount>& account = {});

} // namespace rt
