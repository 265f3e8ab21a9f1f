/*
 * Tests marker files by presence alone and gives the saved title without spaces.
 */
#include "shell/settings.h"

#include "runtime/workstation.h"

namespace shell {

bool hasMarker(const QString& name) {
    return QFileInfo::exists(rt::programPath(name));
}

QString companyName() {
    return QString(rt::saved().title).remove(' ');
}

} // namespace shell
