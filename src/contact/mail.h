// E-mail to one customer or supplier at a time, as the single and the bulk mail windows send it. No widgets.
#pragma once

#include <QString>

namespace contact {

struct Letter {
    QString to;
    QString subject;
    QString body;
    QString attachment; ///< one path, or blank; a bulk mail has none
};

/// How a letter leaves.
enum class Handing {
    Window, ///< in the desktop's mail client, whose window the user sends it from
    Direct, ///< without a window: through the installation's SMTP server, else the desktop's mail client
};

/// Sends one letter to its one recipient; the address and the subject lose the blanks at their ends. Throws
/// os::MailFailure, or Error, when no mail service takes it, or the address or the subject holds a line break.
void sendLetter(const Letter& letter, Handing handing);

/// The message that a failed mail service gives.
inline const QString mailServiceMissing = "電子郵件服務程式未安裝完整,請洽硬體資訊人員";
/// What a bulk mail adds to it when a letter fails: to whom, why, and how many went before it.
inline QString bulkMailFailure(const QString& address, const QString& reason, int sent) {
    return QString("寄給 %1 失敗:%2\r之前的 %3 筆已寄出").arg(address, reason).arg(sent);
}

} // namespace contact
