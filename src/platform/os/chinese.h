// The Traditional and Simplified forms of Chinese characters, and the mainland's code page GBK.
#pragma once

#include <QByteArray>
#include <QString>

namespace os {

/// Each throws Error when the system lacks the tables.
QString toSimplified(const QString& text);
/// In the forms that Taiwan uses.
QString toTraditional(const QString& text);
QByteArray encodeGbk(const QString& text);
QString decodeGbk(const QByteArray& bytes);

} // namespace os
