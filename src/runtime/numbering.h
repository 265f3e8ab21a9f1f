// Document numbers, drawn from counters that all workstations share, and the statement month of a slip.
//
// A screen peeks while a document is typed and takes just before it saves. A take is a transaction of its own, so a
// number whose save fails stays consumed.
#pragma once

#include "platform/db/schema.h"
#include "runtime/settings.h"

namespace rt {

enum class Draw {
    Peek,     ///< the number that the next take gives, unless another workstation comes first; empty when none is left
    Take,     ///< throws SerialUsedUp when none is left
    GiveBack, ///< undoes the take of `givenBack` while that is still the last one; answers the next number
};

/// The counter stays as it was.
struct SerialUsedUp : Error {
    using Error::Error;
};

/// A continuous number, `first` and five digits, from a field of a counter table of one row.
QString getbotno(const db::Text& counter, const QString& first, Draw draw, const QString& givenBack = {});
/// The last number that such a counter gave, as the settings screens show it and set it.
QString lastNumber(const db::Text& counter);
void setLastNumber(const db::Text& counter, const QString& number);

struct Period {
    QString text; ///< a day or a month: "20240615", "2406"
    int serialLength;
};
/// A number that starts again in each period: `first`, the period and a serial, from a table with a row per period.
QString getbotn(const db::Text& counter, const QString& first, Draw draw, const Period& period,
                const QString& givenBack = {});

/// How one kind of document is numbered:
///
///     inline const rt::DocumentNumbering quotationNumbers{{'1', 201}, {'1', 202}, egseqno.quotno, &egqseqno.seqno};
struct DocumentNumbering {
    enum class Mode {
        Serial,      ///< '0': Q00012
        Typed,       ///< '1', and whatever this kind of document does not offer
        ByDate,      ///< '2': 2024061501
        ByMonth,     ///< '3': Q24060001
        ByShortDate, ///< '4': 0240615001
    };

    Setting modeSetting;
    Setting prefixSetting;
    const db::Text& serialCounter;
    const db::Text* periodCounter = nullptr; ///< null where numbers are only serial or typed
    bool offersShortDate = false;            ///< otherwise '4' numbers by month

    Mode mode() const;
    bool isTyped() const { return mode() == Mode::Typed; }
    /// Whether the number depends on the document's date.
    bool needsDate() const { return mode() != Mode::Serial && !isTyped(); }

    /// Empty when the number is typed, or needs a date and has none.
    QString peek(QDate date = {}) const;
    /// Empty when the number is typed. Throws Error when it needs a date and has none, or the serial is used up.
    QString take(QDate date = {}) const;
};

/// The statement month of a slip for a partner who closes on `closingDay`: "202406", or "011306" in ROC years.
/// A closing day of 0 or less, or beyond 31, gives the slip's own month; the empty date gives empty text.
QString getdebtm(int closingDay, QDate date);

} // namespace rt
