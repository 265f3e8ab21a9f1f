// The SMS gateway: the firm's account there, the form of its requests and the question for the balance.
#pragma once

#include "runtime/settings.h"

#include <optional>

class QUrl;

namespace rt {

namespace setting {
inline constexpr Setting smsProvider{'5', 52}; ///< only '0' has requests
inline constexpr Setting smsAccount{'5', 53, 20};
} // namespace setting

/// The account's password is this `secret` of quentrel.ini.
inline const QString smsPasswordKey = "sms/password";

/// A request to the configured gateway: the account and its password, then `keys`, all percent-encoded as Big5.
/// It holds the password, so never show or log it. Throws Error when no host is set or the password cannot be read.
QUrl smsRequest(const QString& path, const std::vector<std::pair<QString, QString>>& keys = {});

/// Tells the user how many messages the saved account has left.
void querysms();
/// What the user is told of the gateway's reply to the question: the count of messages left that follows
/// "AccountPoint=", a whole number, or that the reply gives none where it names one. Nothing when it names none.
std::optional<QString> smsBalance(const QByteArray& reply);

/// Why a text cannot go as one message, as the user is told; empty when it can. It is measured without the blanks at
/// its ends, in Big5, which the gateway counts in: at most 160 places, a Chinese character taking two. A character that
/// Big5 lacks cannot be sent.
QString smsRefusal(const QString& text);

enum class SmsOutcome {
    Issued,      ///< the request is on its way
    NotIssued,   ///< it could not be started: no gateway is set, or the account cannot be read
    NothingToDo, ///< the provider that is set has no requests
};
/// Sends one text to one mobile number, both checked by the caller, and does not wait for the answer. The request goes
/// on when the calling window closes and when the next one is sent; should it fail on its way, the user is told.
SmsOutcome sendsms(const QString& mobile, const QString& text);

} // namespace rt
