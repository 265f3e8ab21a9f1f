#include "platform/os/library.h"

#include "platform/core/error.h"

#include <QLibrary>

namespace os {

QFunctionPointer Library::resolve(const char* function) const {
    QLibrary file(name, version); // once loaded, it stays
    if (const QFunctionPointer address = file.resolve(function))
        return address;
    throw Error(QString("無法載入程式庫 %1\n(%2)").arg(name, file.errorString()));
}

} // namespace os
