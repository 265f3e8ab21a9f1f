// How this workstation is tied to the telephone, and what its screens tell the poller of incoming calls.
#pragma once

#include "runtime/messages.h"
#include "runtime/settings.h"

#include <array>

namespace rt {

namespace setting {
/// '0' none, '1' telephone host, '2' caller-ID box, '3' a host that also dials
inline constexpr Setting callerIdMode{'5', 1};
inline constexpr Setting extensionByUser{'5', 42}; ///< '1' takes the extension from the user's account
inline constexpr Setting extension{'5', 43, 5};    ///< this workstation's
} // namespace setting

/// Whether the telephone host dials for this workstation; else tells the clerk why not, by the setting's name.
inline bool mayDial() {
    if (setting::callerIdMode.is('3'))
        return true;
    inform("ruda設定的[01]ruda未設為啟動(撥號版),無法撥號");
    return false;
}

struct Calls {
    bool handling = false;          ///< _xtelstatus: a screen is busy with a call, so the host is not polled
    std::array<bool, 4> lineBusy{}; ///< _xcallids1 to _xcallids4: the outside lines that are not polled
};

inline Calls& calls() {
    static Calls state;
    return state;
}

} // namespace rt
