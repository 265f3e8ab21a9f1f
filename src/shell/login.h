// The check of a user's code and password, and what a login leaves behind.
#pragma once

#include <QString>

#include <optional>

namespace shell {

/// Makes the account the current user and loads its rights. Otherwise answers why not, and the rights stay as they
/// were.
std::optional<QString> logIn(const QString& typedCode, const QString& typedPassword);

} // namespace shell
