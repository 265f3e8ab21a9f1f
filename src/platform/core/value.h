// One value of a field, a control or a report variable, whatever its type.
#pragma once

#include "platform/core/decimal.h"

#include <QDateTime>

#include <variant>

/// Text, a number, a date, a time or a truth value; never null. Read as another type, it gives that type's blank,
/// except that numbers and truth values stand for each other (0 is false).
class Value {
public:
    enum class Kind { Text, Number, Date, DateTime, Logical };

    Value() = default;
    Value(QString text) : m_value(std::move(text)) {}
    Value(const char* text) : m_value(QString(text)) {}
    Value(Decimal number) : m_value(number) {}
    Value(QDate date) : m_value(date) {}
    Value(QDateTime time) : m_value(std::move(time)) {}
    template <std::integral Whole>
    Value(Whole whole) {
        if constexpr (std::same_as<Whole, bool>)
            m_value.emplace<bool>(whole);
        else
            m_value.emplace<Decimal>(whole);
    }

    Kind kind() const { return static_cast<Kind>(m_value.index()); }
    QString text() const;
    Decimal number() const;
    int integer() const { return number().toInt(); }
    QDate date() const;
    QDateTime dateTime() const;
    bool logical() const { return !number().isZero(); }

    /// Blanks only, zero, the empty date or false.
    bool isBlank() const;
    /// A form that does not depend on any setting: ISO dates, plain numbers, "true" and "false".
    QString toString() const;

    /// Text is compared as Big5 without its trailing blanks; values of different kinds are ordered by kind.
    friend std::strong_ordering operator<=>(const Value& a, const Value& b);
    friend bool operator==(const Value& a, const Value& b);

private:
    std::variant<QString, Decimal, QDate, QDateTime, bool> m_value;
};
