// The SMS gateway: the firm's account there, the form of its requests and the question for the balance.
#pragma once

#include "runtime/settings.h"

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

} // namespace rt
