// The contact centre's database: to-do items, telephone messages and their counters.
#pragma once

#include "platform/db/view.h"

namespace cr {

const db::Catalog& catalog();

} // namespace cr
