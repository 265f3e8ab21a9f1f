// Calls into a shared library that is loaded only at the first of them. Every start would pay for a linked one, and
// for all that it brings along, although few runs need it.
//
//     constexpr os::Library libcurl{"curl", 4};
//     QUENTREL_IMPORT(libcurl, curl_easy_init);   // from here on, the name means the library's function
#pragma once

#include <QtGlobal>

#include <atomic>

namespace os {

struct Library {
    const char* name;
    int version;    ///< of its binary interface
    int minor = -1; ///< for a library whose file name has one, as libopencc.so.1.1 has

    /// Throws Error when the library is not installed.
    QFunctionPointer resolve(const char* function) const;
};

template <class Function>
struct Import {
    Library library;
    const char* name;
    mutable std::atomic<QFunctionPointer> address = nullptr; ///< once found; some are called for every cell

    auto operator()(auto... arguments) const {
        QFunctionPointer found = address.load(std::memory_order_acquire);
        if (!found) {
            found = library.resolve(name);
            address.store(found, std::memory_order_release);
        }
        return reinterpret_cast<Function*>(found)(arguments...);
    }
};

} // namespace os

// NOLINTBEGIN(bugprone-macro-parentheses): the name that it declares cannot stand in parentheses.
/// For use inside a namespace. The type is the one that the library's own header declares.
#define QUENTREL_IMPORT(library, function)                                                                             \
    constinit const os::Import<decltype(::function)> function {                                                        \
        library, #function                                                                                             \
    }
// NOLINTEND(bugprone-macro-parentheses)
