/*
 * Runs HylaFAX's client programs and judges the outcome by whether they answer and what they
 * print.
 */
#include "platform/os/fax.h"

#include "platform/os/programs.h"

#include <QRegularExpression>

namespace os {

bool faxServerAnswers(const QString& server) {
    return outputOf("faxstat", {"-h", server}).has_value();
}

std::optional<int> sendFax(const QString& server, const Fax& fax) {
    // The destination reads "name@number", so a name must not bring a number of its own.
    const QString recipient = QString(fax.recipient).remove('@');
    QStringList arguments{"-n", "-h", server};
    if (!fax.sender.isEmpty())
        arguments << "-f" << fax.sender;
    if (!fax.senderNumber.isEmpty())
        arguments << "-W" << fax.senderNumber;
    // Recipient "A@B" with number 123 becomes "AB@123"; without a recipient the number stands
    // alone.
    arguments << "-d" << (recipient.isEmpty() ? fax.number : recipient + '@' + fax.number)
              << QFileInfo(fax.document).absoluteFilePath();

    static const QRegularExpression job(R"(request id is (\d+))");
    // A failed run counts as empty text, which does not match, so the caller gets nullopt.
    // "request id is 42" gives 42.
    const QRegularExpressionMatch match = job.match(outputOf("sendfax", arguments).value_or(QString()));
    return match.hasMatch() ? std::optional(match.captured(1).toInt()) : std::nullopt;
}

} // namespace os
