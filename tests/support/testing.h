// What every test includes: GoogleTest, and readable output for our values.
#pragma once

#include "platform/core/value.h"

#include <gmock/gmock.h>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QDate& date, std::ostream* out) {
    *out << date.toString(Qt::ISODate).toStdString();
}
inline void PrintTo(const Decimal& number, std::ostream* out) {
    *out << number.toString().toStdString();
}
inline void PrintTo(const Value& value, std::ostream* out) {
    *out << value.toString().toStdString();
}

namespace test {

/// A file of the repository. Test programs are started in its root.
QString sourcePath(const QString& relative);
/// Called by `main` before it makes the application, which then needs no display.
void prepareProcess();

} // namespace test
