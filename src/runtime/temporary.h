// Names for temporary files.
#pragma once

#include <QString>

namespace rt {

/// An underscore and nine letters and digits, different at every call; followed by the time where that is set.
QString uniqueName();
/// With the type "F" a new path in the temporary folder, without an extension; with any other the bare name.
QString tempfile(const QString& type = "F");
/// Deletes every file that is called `path` with any extension.
void erasetemp(const QString& path);

} // namespace rt
