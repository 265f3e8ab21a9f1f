/*
 * Writes and reads dates in four orders of their parts. Reading tries blank text, then separated
 * parts, then bare digits; the format decides which part is the year, the century is completed,
 * and QDate checks the calendar.
 */
#include "platform/core/dates.h"

#include <QRegularExpression>

QString formatDate(QDate date, DateFormat format) {
    if (!date.isValid())
        return {};
    switch (format) {
    case DateFormat::Roc:
        return QString::asprintf("%03d.%02d.%02d", date.year() - rocEpoch, date.month(), date.day());
    case DateFormat::Mdy:
        return QString::asprintf("%02d/%02d/%04d", date.month(), date.day(), date.year());
    case DateFormat::Ymd:
        return QString::asprintf("%04d/%02d/%02d", date.year(), date.month(), date.day());
    case DateFormat::Dmy:
        return QString::asprintf("%02d/%02d/%04d", date.day(), date.month(), date.year());
    }
    return {};
}

std::optional<QDate> parseDate(QStringView text, DateFormat format) {
    static const QRegularExpression blank(R"(^[ ./-]*$)");
    static const QRegularExpression separated(R"(^(\d{1,4}) *[./-] *(\d{1,2}) *[./-] *(\d{1,4})$)");
    // Month and day take the last four digits and the year the rest: 1130515 splits into 113, 05
    // and 15.
    static const QRegularExpression yearFirst(R"(^(\d{2,4})(\d\d)(\d\d)$)");
    static const QRegularExpression yearLast(R"(^(\d\d)(\d\d)(\d\d|\d{4})$)");

    const QString typed = text.trimmed().toString();
    if (blank.match(typed).hasMatch())
        return QDate();
    const bool startsWithYear = format == DateFormat::Roc || format == DateFormat::Ymd;
    auto parts = separated.match(typed);
    if (!parts.hasMatch())
        parts = (startsWithYear ? yearFirst : yearLast).match(typed);
    if (!parts.hasMatch())
        return std::nullopt;

    const QString yearText = parts.captured(startsWithYear ? 1 : 3);
    int year = yearText.toInt();
    // ROC years start at 1, which is 1912; without this test, 0 would pass as 1911.
    if (format == DateFormat::Roc && year == 0)
        return std::nullopt;
    // 113 becomes 2024, while a year of four digits from 1000 up is taken as Western even in this
    // format.
    if (format == DateFormat::Roc && year < 1000) // no clerk means the ROC year 2024
        year += rocEpoch;
    else if (yearText.size() <= 2)
        year += year < 50 ? 2000 : 1900;
    const int month = parts.captured(format == DateFormat::Mdy ? 1 : 2).toInt();
    const int day = parts.captured(startsWithYear ? 3 : format == DateFormat::Mdy ? 2 : 1).toInt();
    const QDate date(year, month, day);
    // QDate accepts early years, so the second test is what refuses 113/05/15 typed as a Western
    // date.
    return date.isValid() && year >= 1000 ? std::optional(date) : std::nullopt;
}
