// The settings, names and marker files that the main program and the main screen read.
#pragma once

#include "runtime/telephone.h"

namespace shell {

inline const QString systemName = "Quentrel工程估價管理系統";

namespace setting {
inline constexpr rt::Setting pictureFolder{'0', 1, 40}; ///< of the site's own pictures
inline constexpr rt::Setting bannerPicture{'0', 41, 10};
inline constexpr rt::Setting logoPicture{'0', 51, 10};
} // namespace setting

/// Files in the program folder whose presence is all that counts.
namespace marker {
inline const QString anySystem = "sysinit.pas";  ///< skips the test of the operating system
inline const QString adjustIcon = "sysinit.set"; ///< shows the main screen's adjust icon
inline const QString noLogoLink = "ODM.INI";
} // namespace marker

bool hasMarker(const QString& name);
/// Without any blank.
QString companyName();

} // namespace shell
