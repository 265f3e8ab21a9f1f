// Dates as users read and type them. The empty date is the null QDate, which lies below all others.
#pragma once

#include <QDate>
#include <QString>

#include <optional>

enum class DateFormat {
    Roc, ///< 113.05.15, in years of the Republic of China
    Mdy, ///< 05/15/2024
    Ymd, ///< 2024/05/15
    Dmy, ///< 15/05/2024
};

/// The Western year less this is the ROC year.
constexpr int rocEpoch = 1911;

/// Empty text for the empty date.
QString formatDate(QDate date, DateFormat format);

/// Reads a date with any of . / - between its parts, or as bare digits (1130515). A Western year of two digits lies in
/// 1950 to 2049. Text without digits is the empty date; a date that does not exist gives nothing.
std::optional<QDate> parseDate(QStringView text, DateFormat format);
