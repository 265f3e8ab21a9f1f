/*
 * Builds input masks and number pictures as text, and works out month lengths and an English date
 * text; the functions do not depend on each other.
 */
#include "runtime/masks.h"

#include "platform/core/dates.h"

namespace rt {

QString getimk(int width, int decimals) {
    if (decimals <= 0)
        return QString(std::max(width, 1), '9');
    return QString(std::max(width - decimals - 1, 1), '9') + '.' + QString(decimals, '9');
}

QString getpiccomma(int width, int decimals) {
    constexpr int mostDecimals = 7;
    QString picture = "9,999,999,999,999,999,999";
    if (decimals > 0)
        picture += '.' + QString(std::min(decimals, mostDecimals), '9');
    picture = picture.right(width);
    // getpiccomma(11, 2) would be ",999,999.99", and so becomes "9,999,999.99", 12 long.
    return picture.startsWith(',') ? '9' + picture : picture;
}

QString getcomma(Decimal value, int width, int decimals) {
    decimals = std::clamp(decimals, 0, Decimal::maxScale);
    const Decimal rounded = value.rounded(decimals);
    const int roomForDecimals = width - std::max(rounded.wholeDigits(), 1) - 1;
    // For 12345.50 in width 7 with 2 decimals, 7 - 5 - 1 leaves room for 1, which gives
    // "12,345.5". In width 6 none is left, and the number is written without separators.
    const int places = std::min(decimals, roomForDecimals);
    const QString text = decimals == 0 ? rounded.toGrouped(0)
                         : places > 0  ? rounded.toGrouped(places)
                                       : rounded.toString(0);
    const int roomForSeparators = (width - decimals - 2) / 3;
    return text.rightJustified(width + roomForSeparators);
}

int GetMmaxday(const QString& format, const QString& year, const QString& month) {
    const bool western = format == "1" || format == "2" || format == "3";
    // An impossible month makes the date invalid, and daysInMonth is then 0.
    return QDate(year.toInt() + (western ? 0 : rocEpoch), month.toInt(), 1).daysInMonth();
}

QString capdate(QDate date) {
    static const char* const months[] = {"JAN.", "FEB.", "MAR.", "APR.", "MAY",  "JUN.",
                                         "JUL.", "AUG.", "SEP.", "OCT.", "NOV.", "DEC."};
    if (!date.isValid())
        return "    ,    ";
    return QString("%1 %2 ,%3").arg(months[date.month() - 1]).arg(date.day()).arg(date.year(), 4, 10, QChar('0'));
}

} // namespace rt
