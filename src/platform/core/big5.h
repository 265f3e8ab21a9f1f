// Unicode text measured, cut and ordered as Big5, which is what field widths and positions count in.
//
// An ASCII character is 1 wide and every other character 2, also those that Big5 lacks. A cut never splits one.
#pragma once

#include <QByteArray>
#include <QString>

#include <compare>
#include <optional>

namespace big5 {

int width(QStringView text);
/// The longest beginning that is at most `width` wide.
QString left(QStringView text, int width);
/// The characters that lie wholly within `width` places from `position`, which counts from 1.
QString mid(QStringView text, int position, int width);
/// Cut or filled with blanks to exactly `width`.
QString padRight(QStringView text, int width);
QString padLeft(QStringView text, int width);
/// Without trailing blanks, as text is stored and compared.
QStringView withoutTrailingBlanks(QStringView text);
QString trimEnd(QStringView text);
/// The same, keeping the text's own storage: no copy is made of a text that ends in no blank.
QString trimEnd(QString text);

/// The Big5 code of a character beyond ASCII; 0 when Big5 lacks it.
quint16 codeOf(char32_t character);
/// Bytes whose order is the order of the texts: the Big5 code of each character, or 0xFF and three bytes of its code
/// point where Big5 lacks it. Trailing blanks do not count.
QByteArray sortKey(QStringView text);
std::strong_ordering compare(QStringView a, QStringView b);

/// Characters that Big5 lacks become two question marks, so that widths hold.
QByteArray encode(QStringView text);
/// Nothing when the bytes are not Big5.
std::optional<QString> decode(QByteArrayView bytes);
/// Bytes of no known encoding as a message shows them: printable ASCII as it is, every other byte as \xA4.
QString shownBytes(QByteArrayView bytes);

} // namespace big5
