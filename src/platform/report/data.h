// What a report is run with, apart from its layout.
#pragma once

#include "platform/core/value.h"

#include <map>

namespace report {

/// Values that a layout reads by name, in any letter case. A picture is the text of its path.
using Variables = std::map<QString, Value>;

/// Pages count from 1, and both ends are included. With 0 at either end it means every page.
struct PageRange {
    int first = 0;
    int last = 0;

    bool isAll() const { return first == 0 || last == 0; }
    friend bool operator==(const PageRange&, const PageRange&) = default;
};

} // namespace report
