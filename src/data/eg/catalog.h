// The engineering database: quotations, contracts, bills, receipts, their codes and counters, and the users.
#pragma once

#include "platform/db/view.h"

namespace eg {

const db::Catalog& catalog();

} // namespace eg
