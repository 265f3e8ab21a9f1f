/*
 * Reads, prints and compares a value by the kind it holds. The readers give a blank instead of
 * failing on a kind that they cannot convert, and the blank test, the printing and the ordering
 * build on them.
 */
#include "platform/core/value.h"

#include "platform/core/big5.h"

namespace {

template <class T>
std::strong_ordering order(const T& a, const T& b) {
    return a < b ? std::strong_ordering::less : b < a ? std::strong_ordering::greater : std::strong_ordering::equal;
}

} // namespace

QString Value::text() const {
    return kind() == Kind::Text ? std::get<QString>(m_value) : QString();
}

// Text is not parsed: "12" gives the default number, not 12.
Decimal Value::number() const {
    if (kind() == Kind::Logical)
        return std::get<bool>(m_value) ? 1 : 0;
    return kind() == Kind::Number ? std::get<Decimal>(m_value) : Decimal();
}

QDate Value::date() const {
    return kind() == Kind::Date ? std::get<QDate>(m_value) : dateTime().date();
}

// Takes a plain date from the variant directly; calling date() would be circular for the other
// kinds, as that falls back on this method.
QDateTime Value::dateTime() const {
    if (kind() == Kind::Date)
        return std::get<QDate>(m_value).startOfDay();
    return kind() == Kind::DateTime ? std::get<QDateTime>(m_value) : QDateTime();
}

bool Value::isBlank() const {
    switch (kind()) {
    case Kind::Text:
        return QStringView(std::get<QString>(m_value)).trimmed().isEmpty();
    case Kind::Date:
    case Kind::DateTime:
        return !date().isValid();
    default:
        return !logical();
    }
}

QString Value::toString() const {
    switch (kind()) {
    case Kind::Text:
        return text();
    case Kind::Number:
        return number().toString();
    case Kind::Date:
        return date().toString(Qt::ISODate);
    case Kind::DateTime:
        return dateTime().toString(Qt::ISODate);
    case Kind::Logical:
        return logical() ? "true" : "false";
    }
    return {};
}

std::strong_ordering operator<=>(const Value& a, const Value& b) {
    // Kinds rank as the enum lists them, so any text comes before any number, and the number 1
    // differs from true.
    if (a.kind() != b.kind())
        return a.kind() <=> b.kind();
    switch (a.kind()) {
    case Value::Kind::Text:
        return big5::compare(a.text(), b.text());
    case Value::Kind::Date:
        return order(a.date(), b.date());
    case Value::Kind::DateTime:
        return order(a.dateTime(), b.dateTime());
    default:
        return a.number() <=> b.number();
    }
}

bool operator==(const Value& a, const Value& b) {
    // Exact equality settles most pairs without the Big5 comparison.
    if (a.m_value == b.m_value)
        return true;
    // "AB" and "AB " are equal through this path. Differing texts without a trailing blank stay
    // unequal, whatever their Big5 order says.
    const auto padded = [](const Value& v) { return v.text().endsWith(u' '); };
    return (padded(a) || padded(b)) && (a <=> b) == 0;
}
