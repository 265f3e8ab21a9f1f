// Other programs, started with a list of arguments and never through a shell.
#pragma once

#include <QStringList>

#include <optional>

namespace os {

/// The path of the first of these programs that is installed; empty when none is.
QString firstInstalled(const QStringList& names);
/// What the program prints; nothing when it is missing, fails or takes more than half a minute.
std::optional<QString> outputOf(const QString& program, const QStringList& arguments);
/// Starts the program and leaves it running. False when it is missing, or fails within `patience` milliseconds.
bool launch(const QString& program, const QStringList& arguments, int patience = 0);

} // namespace os
