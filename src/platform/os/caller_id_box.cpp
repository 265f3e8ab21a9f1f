/*
 * Finds each of the driver's functions by name at the moment of the call, so the program also runs
 * without the library. A missing one yields 0, which `open` and `waitingNumber` take for no box
 * and no call.
 */
#include "platform/os/caller_id_box.h"

namespace os {
namespace {

constexpr int numberLength = 250;
constexpr int textLength = 128;

} // namespace

/// 0 when the library or the function is missing.
template <class... Arguments>
int CallerIdBox::call(const char* function, Arguments... arguments) {
    const QFunctionPointer address = m_library.isLoaded() ? m_library.resolve(function) : nullptr;
    // The signature is built from the arguments as passed, so their types must match the driver's
    // function exactly.
    return address ? reinterpret_cast<int (*)(Arguments...)>(address)(arguments...) : 0;
}

CallerIdBox::CallerIdBox(const QString& folder) : m_library(QDir(folder).filePath(libraryName)) {
    if (!m_library.load()) {
        m_library.setFileName(libraryName);
        m_library.load();
    }
}

CallerIdBox::~CallerIdBox() {
    call("AD101_FreeDevice");
}

bool CallerIdBox::open(int window) {
    if (call("AD101_InitDevice", window) != 1)
        return false;
    call("AD101_GetDevice");
    return true;
}

std::optional<QString> CallerIdBox::waitingNumber(int line) {
    // The spaces are trimmed off again, so a buffer left untouched gives an empty number.
    QByteArray number(numberLength, ' ');
    QByteArray name(textLength, ' ');
    QByteArray time(textLength, ' ');
    if (call("AD101_GetCallerID", line, number.data(), name.data(), time.data()) <= 0)
        return std::nullopt;
    return QString::fromLatin1(number.constData()).trimmed();
}

void CallerIdBox::clear(int line) {
    call("AD101_ClearCallerID", line);
}

} // namespace os
