// The caller-ID box on the outside lines, through its maker's driver library.
#pragma once

#include <QLibrary>

#include <optional>

namespace os {

/// Without the library, the box counts as not connected.
class CallerIdBox {
public:
    static inline const QString libraryName = "AD101Device";

    /// Loads the library from `folder`, or else from where the system keeps libraries.
    explicit CallerIdBox(const QString& folder);
    /// Frees the box.
    ~CallerIdBox();

    /// True when the box is ready. `window` is the native handle of the main window.
    bool open(int window);
    /// The number that waits on a line, from 0; it waits until the line is cleared.
    std::optional<QString> waitingNumber(int line);
    void clear(int line);

private:
    template <class... Arguments>
    int call(const char* function, Arguments... arguments);

    QLibrary m_library;
};

} // namespace os
