/*
 * Looks up a function in a versioned shared library, or throws an Error.
 */
#include "platform/os/library.h"

#include "platform/core/error.h"

#include <QLibrary>

namespace os {

// Version 4 without a minor asks for "4"; 1 with minor 1 for "1.1".
QFunctionPointer Library::resolve(const char* function) const {
    // Once loaded, it stays.
    QLibrary file(name, minor < 0 ? QString::number(version) : QString("%1.%2").arg(version).arg(minor));
    if (const QFunctionPointer address = file.resolve(function))
        return address;
    throw Error(QString("無法載入程式庫 %1\n(%2)").arg(name, file.errorString()));
}

} // namespace os
