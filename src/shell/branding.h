// Whose name and pictures the main screen shows: the supplier's, a dealer's or the site's own.
#pragma once

#include <QString>

#include <optional>

namespace shell {

/// A picture is the path of a file that exists, or empty for a hidden slot. What is not set keeps the supplier's.
struct Branding {
    QString logo;
    QString banner;
    std::optional<QString> showPicture;
    std::optional<QString> name;
    std::optional<QString> telephone;
    bool hidesContact = false; ///< the dealer file names nobody
};

/// A dealer file that cannot be read gives the supplier's own.
Branding branding();

} // namespace shell
