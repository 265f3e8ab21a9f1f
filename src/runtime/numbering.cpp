/*
 * Gives documents their numbers by finding the last serial in a counter table, adding one and, on
 * a take, writing the result back. getbotno and getbotn each describe their counter as a Series,
 * and drawFrom peeks, takes or gives back for both; DocumentNumbering chooses between them by its
 * settings. The count itself lives in the database, so a take reads and writes it within one
 * transaction. getdebtm stands apart: it works out a statement month and touches no counter.
 */
#include "runtime/numbering.h"

#include "runtime/workstation.h"

namespace rt {
namespace {

using Mode = DocumentNumbering::Mode;

constexpr int continuousLength = 5;
constexpr Setting rocStatementMonths{'2', 360};

// Pads but never cuts: 100000 at length 5 stays six digits, which is why Series::fits has to be
// asked first.
QString zeroFilled(qint64 number, int length) {
    return QString::number(number).rightJustified(length, '0');
}

qint64 serialIn(const QString& digits) {
    return std::max<qint64>(Decimal::leading(digits).truncated().toUnits(0), 0);
}

/// One count in a counter table: where it stands, and how its numbers are stored and given out.
struct Series {
    const db::Text& counter;
    int serialLength;
    QString storedPrefix;
    QString givenPrefix;
    std::function<std::optional<db::Row>()> findRow;
    std::function<qint64(const QString& stored)> serialOf;

    QString given(qint64 serial) const { return givenPrefix + zeroFilled(serial, serialLength); }
    bool fits(qint64 serial) const { return QString::number(serial).size() <= serialLength; }
};

void store(db::Transaction& transaction, const db::Text& counter, const std::optional<db::Row>& row,
           const QString& value) {
    if (row)
        transaction.update(*row, db::Row(*row).set(counter, value));
    else
        transaction.insert(db::Row(counter.table()).set(counter, value));
}

QString drawFrom(const Series& series, Draw draw, const QString& givenBack) {
    std::optional<db::Transaction> transaction;
    if (draw != Draw::Peek)
        transaction.emplace(database());

    // Read after the transaction has opened, so that a take or give-back counts from the row that
    // it then writes. A peek has no transaction.
    const std::optional<db::Row> row = series.findRow();
    qint64 last = row ? series.serialOf((*row)[series.counter]) : 0;
    const auto moveTo = [&](qint64 serial) {
        store(*transaction, series.counter, row, series.storedPrefix + zeroFilled(serial, series.serialLength));
        transaction->commit();
    };
    // Only the newest number can go back: with 00012 as the last, giving back Q00012 stores 11 and
    // the answer is Q00012 again. After a later take nothing is written, and the transaction ends
    // without a commit.
    if (draw == Draw::GiveBack && last > 0 && givenBack == series.given(last))
        moveTo(--last);

    // With five digits, 99999 is the last serial. The check comes before moveTo, so a refused take
    // leaves the counter unwritten.
    const bool usedUp = !series.fits(last + 1);
    if (draw == Draw::Take && usedUp)
        throw SerialUsedUp(tr("單號已編至 %1,流水號已用完,請改用其他編號方式",
                              "The numbers are used up at %1, please choose another way of numbering")
                               .arg(series.given(last)));
    if (draw == Draw::Take)
        moveTo(last + 1);
    return usedUp ? QString() : series.given(last + 1);
}

std::optional<db::Row> onlyRow(const db::Text& counter) {
    return database().first(db::from(counter.table()));
}

void addRowWhenMissing(const db::Text& counter) {
    if (onlyRow(counter) || transactionIsOpen())
        return;
    db::Transaction transaction(database());
    // Asked again inside the transaction, as another workstation may have added the row since the
    // first look.
    if (!onlyRow(counter))
        transaction.insert(db::Row(counter.table()));
    transaction.commit();
}

int numberingYear(QDate date) {
    return date.year() - (setting::dateFormat.is('0') ? rocEpoch : 0);
}

// For 15 June 2024 the texts are 20240615, 0240615 and 2406, leaving room for 99, 999 and 9999
// numbers; in ROC years the month is 1306.
Period periodOf(Mode mode, QDate date) {
    const QString year = zeroFilled(numberingYear(date), 4);
    if (mode == Mode::ByDate)
        return {year + date.toString("MMdd"), 2};
    if (mode == Mode::ByShortDate)
        return {year.right(3) + date.toString("MMdd"), 3};
    return {year.right(2) + date.toString("MM"), 4};
}

QString drawFor(const DocumentNumbering& numbering, Draw draw, QDate date) {
    const Mode mode = numbering.mode();
    if (mode == Mode::Typed)
        return {};
    const QString prefix = numbering.prefixSetting.text();
    if (mode == Mode::Serial)
        return getbotno(numbering.serialCounter, prefix, draw);
    return getbotn(*numbering.periodCounter, mode == Mode::ByMonth ? prefix : QString(), draw, periodOf(mode, date));
}

} // namespace

QString getbotno(const db::Text& counter, const QString& first, Draw draw, const QString& givenBack) {
    addRowWhenMissing(counter);
    const QString prefix = first.leftJustified(1, ' ', true); // the serial is always read from the second character
    // The serial is read whatever letter is stored before it, so after Q00012 a prefix changed to
    // R goes on with R00013.
    return drawFrom({counter, continuousLength, prefix, prefix, [&] { return onlyRow(counter); },
                     [](const QString& stored) { return serialIn(stored.mid(1, continuousLength)); }},
                    draw, givenBack);
}

QString lastNumber(const db::Text& counter) {
    return onlyRow(counter).value_or(db::Row(counter.table()))[counter];
}

// The text is stored unchecked, and the next take counts on from its second to sixth characters:
// A00120 leads to 00121.
void setLastNumber(const db::Text& counter, const QString& number) {
    db::Transaction transaction(database());
    store(transaction, counter, onlyRow(counter), number);
    transaction.commit();
}

QString getbotn(const db::Text& counter, const QString& first, Draw draw, const Period& period,
                const QString& givenBack) {
    // Texts of equal length sort as their serials do, so the first row of the right length holds
    // the period's last number. No such row means that the period starts at 1, and a take inserts
    // one.
    const auto highest = [&]() -> std::optional<db::Row> {
        const db::Query ofPeriod =
            db::from(counter.table()).where(db::begins(counter, period.text)).orderBy({db::descending(counter)});
        // A day of an earlier way of numbering can begin like a month (1111015001 and 1111), but is longer.
        for (const db::Row& row : database().rows(ofPeriod))
            if (row[counter].size() == period.text.size() + period.serialLength)
                return row;
        return std::nullopt;
    };
    // The table holds 24060001 without the prefix, while the number given out is Q24060001; a
    // number to give back must carry the prefix too.
    return drawFrom({counter, period.serialLength, period.text, first + period.text, highest,
                     [&](const QString& stored) { return serialIn(stored.mid(period.text.size())); }},
                    draw, givenBack);
}

Mode DocumentNumbering::mode() const {
    const char digit = modeSetting.character();
    if (digit == '0')
        return Mode::Serial;
    // Every mode past this point needs periodCounter, and drawFor dereferences it on that ground.
    // Characters from '2' up that match no case below number by month.
    if (!periodCounter || digit < '2')
        return Mode::Typed;
    if (digit == '2')
        return Mode::ByDate;
    return digit == '4' && offersShortDate ? Mode::ByShortDate : Mode::ByMonth;
}

QString DocumentNumbering::peek(QDate date) const {
    return needsDate() && !date.isValid() ? QString() : drawFor(*this, Draw::Peek, date);
}

QString DocumentNumbering::take(QDate date) const {
    if (needsDate() && !date.isValid())
        throw Error(tr("日期未輸入,無法編號", "The date is empty, so no number can be given"));
    return drawFor(*this, Draw::Take, date);
}

QString getdebtm(int closingDay, QDate date) {
    if (!date.isValid())
        return {};
    constexpr int february = 2, lastClosingInFebruary = 28, lastClosingDay = 31;
    const bool closes = closingDay >= 1 && closingDay <= lastClosingDay;
    const int closing = date.month() == february ? std::min(closingDay, lastClosingInFebruary) : closingDay;
    // With closing day 25, 26 December 2024 belongs to 202501. In February a later closing day
    // counts as 28, so 29 February goes to March.
    const QDate month = closes && date.day() > closing ? date.addMonths(1) : date;
    const bool roc = setting::dateFormat.is('0') || rocStatementMonths.is('1');
    return zeroFilled(month.year() - (roc ? rocEpoch : 0), 4) + month.toString("MM");
}

} // namespace rt
