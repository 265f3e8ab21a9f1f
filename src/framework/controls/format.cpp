/*
 * Converts between values and their text on the screen according to the column type, and checks
 * key codes against the database. `applyTo` gives a line edit a `Limit`, which filters and trims
 * while the user types but lets unfinished numbers and dates through. `parse` makes the full check
 * and returns nothing for text that gives no valid value; `complaint` words the matching message.
 * `KeyRule::accepts` decides whether a code must exist or must still be free.
 */
#include "framework/controls/format.h"

#include "framework/form/formset.h"
#include "platform/core/big5.h"
#include "platform/odbc/connection.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QValidator>

namespace ui {
namespace {

constexpr rt::Setting upperCaseKeys{'1', 80};
constexpr int mostDigits = 15;
const QString timePattern = "HH:mm:ss";

/// Full-width digits and signs, which a Chinese input method gives, as ASCII.
QString narrowed(QString text) {
    // This full-width range runs parallel to ASCII at a distance of 0xFEE0: U+FF11 becomes 0x31,
    // the digit 1. The length stays the same, so a caret position remains valid.
    for (QChar& c : text)
        if (c.unicode() >= 0xFF01 && c.unicode() <= 0xFF5E)
            c = QChar(c.unicode() - 0xFEE0);
    return text;
}

/// A cell that is copied from a spreadsheet brings its line end along, which nobody would see in a code or a name.
QString onOneLine(QString text) {
    static const QRegularExpression lastBreak(R"([\r\n\t]+\z)");
    static const QRegularExpression innerBreak(R"([\r\n\t]+)");
    // The breaks at the end go first, so "AB12\r\n" becomes "AB12" without a trailing space, while
    // a run of breaks inside becomes one space.
    return text.remove(lastBreak).replace(innerBreak, " ");
}

class Limit : public QValidator {
public:
    Limit(const Format& format, QObject* parent) : QValidator(parent), m_format(format) {}

    State validate(QString& text, int& caret) const override {
        const qsizetype given = text.size();
        if (m_format.type != db::Type::Memo)
            text = m_format.isNumber() ? text.trimmed() : onOneLine(text);
        // Moves the caret back by as many characters as were removed, but not below 0: when 8
        // characters shrink to 6, a caret at 8 goes to 6.
        caret = std::max(caret - static_cast<int>(given - text.size()), 0);
        // Text is corrected in place and never refused.
        if (m_format.type == db::Type::Text || m_format.type == db::Type::Memo)
            return fitText(text, caret), Acceptable;
        // Both patterns admit input that is still being typed, such as "-", "12." or an empty
        // text. Whether it makes a real number or date is left to `parse`.
        static const QRegularExpression number(R"(^-?[\d,]*(\.\d*)?$)");
        static const QRegularExpression date(R"(^[\d ./:-]{0,20}$)");
        text = narrowed(text);
        return (m_format.isNumber() ? number : date).match(text).hasMatch() ? Acceptable : Invalid;
    }

private:
    /// What does not fit is taken from what was just typed, never from the text behind the caret.
    void fitText(QString& text, int& caret) const {
        // Only ASCII letters are raised, one for one, so the caret stays right and other
        // characters are untouched.
        if (m_format.upperCase)
            for (QChar& c : text)
                c = c.unicode() < 0x80 ? c.toUpper() : c;
        if (m_format.type == db::Type::Memo || big5::width(text) <= m_format.width)
            return;
        // The part behind the caret claims its room first, and the part before it gets the rest.
        // With a width of 6, typing X after the C of "ABCDEF" gives "ABCX" and "DEF"; 3 places
        // remain for the front, so the X is dropped and the caret returns to 3.
        const QString behind = big5::left(text.mid(caret), m_format.width);
        const QString before = big5::left(text.left(caret), m_format.width - big5::width(behind));
        text = before + behind;
        caret = static_cast<int>(before.size());
    }

    Format m_format;
};

void refuse(const QString& text) {
    rt::show({.kind = 'W', .title = rt::tr("訊息視窗", "Message window"), .text = text});
}

} // namespace

Format Format::of(const db::Column& field) {
    // The fixed 40 for a memo only matters to `places`, since neither the validator nor `parse`
    // cuts a memo.
    return {.type = field.type(),
            .width = field.type() == db::Type::Memo ? 40 : field.width(),
            .decimals = field.scale(),
            .kept = field.scale()};
}

Format Format::number(int decimals, int wholeDigits) {
    return {.type = db::Type::Number, .width = wholeDigits, .decimals = decimals, .masked = true};
}

int Format::places() const {
    switch (type) {
    case db::Type::Date:
        return 10;
    case db::Type::DateTime:
        return 19;
    case db::Type::Integer:
        return 6;
    case db::Type::Number:
        // A width of 14 is capped at 11; a mask without decimals adds one, giving 12.
        return std::min(width, 11) + (masked && decimals == 0 ? 1 : 0);
    default:
        return width;
    }
}

Value Format::blank() const {
    // An emptied number box yields 0, not an empty value.
    if (isNumber())
        return 0;
    if (type == db::Type::Date)
        return QDate();
    return type == db::Type::DateTime ? Value(QDateTime()) : Value();
}

QString Format::display(const Value& value) const {
    switch (value.kind()) {
    case Value::Kind::Number: {
        // With a mask, the decimals shown follow the number itself, within limits: with `decimals`
        // 0 and `kept` 2, a number with three decimals is shown with two.
        const Decimal number = value.number();
        // A mask shorter than the field, as a firm's decimals of quantities, cuts no figure that is stored with more.
        if (masked)
            return number.toGrouped(std::max(decimals, std::min(number.decimals(), kept)));
        // Whole numbers without a mask are mostly codes and counts, which have no thousands.
        return decimals > 0 ? number.toGrouped(number.decimals()) : number.toString();
    }
    case Value::Kind::Date:
        return rt::showDate(value.date());
    case Value::Kind::DateTime:
        return value.isBlank() ? QString() : rt::showDate(value.date()) + u' ' + value.dateTime().toString(timePattern);
    default:
        return value.toString();
    }
}

std::optional<Value> Format::parse(const QString& typed) const {
    if (type == db::Type::Memo)
        return typed;
    if (type == db::Type::Text)
        return big5::trimEnd(big5::left(typed, width));
    // Empty input is valid here and gives the blank value of the type, not a failure.
    if (typed.trimmed().isEmpty())
        return blank();
    if (isNumber()) {
        const auto number = Decimal::parse(QString(typed).remove(u','));
        if (!number)
            return std::nullopt;
        // Rounded before the digits are counted, because rounding can add one: 999.5 without
        // decimals becomes 1000.
        const Decimal kept = number->rounded(decimals);
        // Nine digits always fit a 32-bit integer. For other numbers the decimals use up part of
        // `mostDigits`: a width of 14 with 2 decimals leaves min(14, 13) = 13 whole digits.
        const int mostWhole = type == db::Type::Integer ? 9 : std::min(width, mostDigits - kept.decimals());
        return kept.wholeDigits() <= mostWhole ? std::optional<Value>(kept) : std::nullopt;
    }
    // Runs of spaces shrink to one, so the first space separates the date from the time.
    const QString text = typed.simplified();
    const auto date = parseDate(type == db::Type::Date ? text : text.section(u' ', 0, 0), rt::dateFormat());
    if (!date || type == db::Type::Date)
        return date;
    const QString clock = text.section(u' ', 1);
    // A date alone means midnight. The number of colons picks the pattern: "9:5" is read as hours
    // and minutes, "9:05:30" with seconds.
    const QTime time =
        clock.isEmpty() ? QTime(0, 0) : QTime::fromString(clock, clock.count(u':') > 1 ? "H:m:s" : "H:m");
    return time.isValid() ? std::optional<Value>(QDateTime(*date, time)) : std::nullopt;
}

QString Format::complaint() const {
    if (isNumber())
        return rt::tr("數字不正確或位數太多,請重新輸入", "The number is not valid or has too many digits");
    return rt::tr("日期不正確,請依 %1 的格式輸入", "The date is not valid; type it like %1")
        .arg(rt::showDate(QDate(2024, 12, 31)));
}

void Format::applyTo(QLineEdit& editor) const {
    // `setValidator` does not delete the previous validator, which would stay behind as a child of
    // the editor at each call.
    delete editor.validator();
    editor.setValidator(new Limit(*this, &editor));
    editor.setAlignment((isNumber() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    const bool isText = type == db::Type::Text || type == db::Type::Memo;
    editor.setInputMethodHints(isText ? Qt::ImhNone : Qt::ImhPreferNumbers | Qt::ImhLatinOnly);
    // An editor that already has the focus must tell the input method that its hints have changed.
    if (editor.hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImEnabled);
}

std::optional<QString> KeyRule::pick(FormSet& form, const QString& typed) const {
    return picker ? picker(typed) : form.pick(window, {typed});
}

bool KeyRule::accepts(FormSet& form, const QString& code, bool justPicked) const {
    // A record's own key must be unused while adding; in every other case the code must exist. A
    // blank code passes without a look-up, as does one just picked or allowed to be unknown,
    // unless it has to be new.
    const bool mustBeNew = isRecordKey && form.mode() == Mode::Add;
    if ((!key && !exists) || code.trimmed().isEmpty() || (!mustBeNew && (justPicked || acceptsUnknown)))
        return true;
    bool found = false;
    // If the look-up fails, neither answer is known, so the code is refused after a message.
    try {
        found = exists ? exists(code) : form.database().exists(db::from(key->table()).where(*key == code));
    } catch (const odbc::Failure&) {
        refuse(rt::tr("無法連接資料通道,請重新執行", "Can not connect the data connection,rerun"));
        return false;
    }
    // Accepts a free code when it must be new (false against true) and a stored one when it must
    // exist (true against false).
    if (found != mustBeNew)
        return true;
    if (found)
        sayKeyTaken();
    else
        refuse(rt::tr("此資料不在檔內", "Numbers are not file"));
    return false;
}

QString keyTakenText() {
    return rt::tr("此編號已存在檔內", "This number already exists within the file");
}

void sayKeyTaken() {
    refuse(keyTakenText());
}

QString keyFieldTip() {
    return rt::tr("按滑鼠二下可瀏覽資料", "Browsable data under the mouse two");
}

bool keysAreUpperCase() {
    return upperCaseKeys.is('1');
}

bool refusedKeysAreCleared() {
    return rt::saved().touchMode == "!";
}

} // namespace ui
