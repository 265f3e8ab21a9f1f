// Calls into a shared library that is loaded only at the first of them. Every start would pay for a linked one, and
// for all that it brings along, although few runs need it.
//
//     constexpr os::Library libcurl{"curl", 4};
//     QUENTREL_IMPORT(libcurl, curl_easy_init);   // from here on, the name means the library's function
#pragma once

#include <QtGlobal>

namespace os {

struct Library {
    const char* name;
    int version; ///< of its binary interface

    /// Throws Error when the library is not installed.
    QFunctionPointer resolve(const char* function) const;
};

template <class Function>
struct Import {
    Library library;
    const char* name;

    auto operator()(auto... arguments) const {
        return reinterpret_cast<Function*>(library.resolve(name))(arguments...);
    }
};

} // namespace os

// NOLINTBEGIN(bugprone-macro-parentheses): the name that it declares cannot stand in parentheses.
/// For use inside a namespace. The type is the one that the library's own header declares.
#define QUENTREL_IMPORT(library, function)                                                                             \
    constexpr os::Import<decltype(::function)> function {                                                              \
        library, #function                                                                                             \
    }
// NOLINTEND(bugprone-macro-parentheses)
