/*
 * Converts between the script engine's QVariant and the program's Value, and reads a script's
 * arguments as numbers and dates on top of that. Numbers go out to scripts as doubles and come
 * back through their shortest decimal text.
 */
#include "platform/script/engine.h"

#include <QLocale>

namespace script {
namespace {

Decimal decimalOf(double number) {
    // Format 'f' rules out an exponent, and the shortest precision gives 0.1 as "0.1" rather than
    // its long binary expansion.
    const auto parsed = Decimal::parse(QString::number(number, 'f', QLocale::FloatingPointShortest));
    if (!parsed)
        throw Error(QString("%1 不是可用的數字").arg(number));
    return *parsed;
}

} // namespace

Value toValue(const QVariant& variant) {
    switch (variant.typeId()) {
    case QMetaType::Bool:
        return variant.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return variant.toLongLong();
    case QMetaType::Double:
        return decimalOf(variant.toDouble());
    case QMetaType::QDate:
        return variant.toDate();
    case QMetaType::QDateTime: {
        // JavaScript has one type for both; a date is its midnight.
        const QDateTime time = variant.toDateTime().toLocalTime();
        // 2024-06-15 00:00 local time becomes a date, 2024-06-15 08:30 stays a date with time.
        return time == time.date().startOfDay() ? Value(time.date()) : Value(time);
    }
    default:
        return variant.toString();
    }
}

QVariant toVariant(const Value& value) {
    switch (value.kind()) {
    case Value::Kind::Number:
        return value.number().toDouble();
    case Value::Kind::Logical:
        return value.logical();
    case Value::Kind::Date:
    case Value::Kind::DateTime:
        if (value.isBlank())
            return QVariant::fromValue(nullptr);
        return value.kind() == Value::Kind::Date ? value.date().startOfDay() : value.dateTime();
    case Value::Kind::Text:
        break;
    }
    return value.text();
}

Decimal Arguments::number(int index) const {
    const Value given = value(index);
    // Text is read as a Decimal directly; a detour through double would lose digits.
    return given.kind() == Value::Kind::Text ? Decimal::leading(given.text()) : given.number();
}

QDate Arguments::date(int index) const {
    // Ten characters cover the date part, so "2024-06-15T08:30" still gives the day; text in
    // another form gives an invalid date.
    return QDate::fromString(text(index).left(10), Qt::ISODate);
}

} // namespace script
