// The general-affairs database: departments and project cases.
#pragma once

#include "platform/db/view.h"

namespace ga {

const db::Catalog& catalog();

} // namespace ga
