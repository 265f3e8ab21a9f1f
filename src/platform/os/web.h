// Plain requests to a web server.
#pragma once

#include <QByteArray>

#include <chrono>
#include <optional>

class QUrl;

namespace os {

/// The body of the answer to a GET; nothing when the server is not reached in time or answers with an error.
/// Windows go on painting meanwhile, and input waits.
std::optional<QByteArray> httpGet(const QUrl& url, std::chrono::milliseconds patience);

} // namespace os
