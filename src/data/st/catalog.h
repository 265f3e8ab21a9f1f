// The trading database: goods, customers, suppliers, purchases, sales, their write-offs and counters, and the
// reference lists.
#pragma once

#include "platform/db/view.h"

namespace st {

const db::Catalog& catalog();

} // namespace st
