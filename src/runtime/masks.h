// Input masks, number pictures and date texts. In a mask "9" is a digit, and "," shows only between digits.
#pragma once

#include "platform/core/decimal.h"

#include <QDate>

namespace rt {

/// An input mask `width` long: getimk(10, 3) is "999999.999". It keeps one whole digit, however narrow.
QString getimk(int width, int decimals);
/// A picture with separators: getpiccomma(14, 2) is "999,999,999.99"; one longer where it would begin with a comma.
QString getpiccomma(int width, int decimals);
/// The number with separators, right-aligned in `width` and the room for them. Decimals give way where the width is
/// short; whole digits never do, and the text grows instead.
QString getcomma(Decimal value, int width, int decimals);

/// The days of a month; 0 when there is no such month. `format` is the date format's digit: with "1", "2" and "3"
/// the year is the Western one, otherwise the ROC year.
int GetMmaxday(const QString& format, const QString& year, const QString& month);
/// "DEC. 25 ,2023"
QString capdate(QDate date);

} // namespace rt
