// The staff database: employees, work items and wage sheets.
#pragma once

#include "platform/db/view.h"

namespace sa {

const db::Catalog& catalog();

} // namespace sa
