// Amounts in words, identity numbers, cost codes and other small conversions of text.
#pragma once

#include "platform/core/decimal.h"

#include <QStringList>

namespace rt {

/// Whole dollars in Chinese capitals, as vouchers print them. A zero digit writes nothing: 1005 is 壹仟伍圓整.
QString capprice(Decimal amount);

/// Whether the check digit of a business number (kind "C") or of a personal identity number ("P") is right.
bool chkid(const QString& kind, const QString& number);

/// A cost in a code of 13 characters, which stand for the digits 0 to 9, the point, plus and minus. They are replaced
/// in that order, each in the result of the one before.
QString ntop(Decimal cost, const QString& code, int decimals);

/// Trimmed, and its lines joined without a separator.
QString getmemotrim(const QString& text);
/// Field `number`, counted from 1; empty beyond the last.
QString getMarkStr(const QString& text, const QString& mark, int number);
/// Exactly `count` pieces: further ones are lost, missing ones empty. A blank separator splits at blanks.
QStringList M_Carray(const QString& text, const QString& separator, int count);

/// Big5 bytes as GBK, with Simplified forms if wanted. Throws Error when they are not Big5.
QByteArray big2gb(const QByteArray& text, bool simplify);
/// GBK bytes as Big5 in Traditional forms.
QByteArray gb2big(const QByteArray& text);

} // namespace rt
