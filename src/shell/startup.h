// The checks and chores between the runtime's start-up and the login.
#pragma once

#include <QString>

#include <functional>

namespace shell {

/// `system` is in the form of os::systemVersion.
bool isSupportedSystem(const QString& system);

/// Tests the operating system and the memory file, and sets the extension and the search path. False, after a
/// message, when the program must end.
bool prepareWorkstation();

/// After a change of the program's version, asks for the structure update. `update` runs it and tells whether it was
/// completed; only then is the version recorded. False when the user declined and the program must end.
bool offerUpdate(const std::function<bool()>& update);

QString mainWindowTitle();

/// Runs `work`, the first use of the data. Data that is too damaged to open keeps the user from the menu, so the way
/// to a restore is offered here, and the answer is false: the program must end.
bool offeringRestore(const std::function<bool()>& work);
/// Finishes the start-up, opening the data as `offeringRestore` does.
bool openData();

} // namespace shell
