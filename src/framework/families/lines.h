// How the conditions of query windows and print screens are laid out.
#pragma once

#include "framework/form/layout.h"

namespace ui {

/// Long fields are searched by a part of their text, for which a box of this many places is enough.
constexpr int widestBox = 40;

/// One line below the other, each as wide as it needs, with their first editors under one another.
Item alignedLines(const std::vector<Items>& lines);

} // namespace ui
