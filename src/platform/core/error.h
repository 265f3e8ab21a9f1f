// The one kind of exception that this program throws on purpose.
#pragma once

#include <QString>

#include <stdexcept>

/// A failure whose message is fit to show to the user. What no handler catches ends in a message box, not a crash.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};
