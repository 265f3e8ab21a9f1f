// The bank database: the firm's accounts, the list of banks, and the cheques received and issued.
#pragma once

#include "platform/db/view.h"

namespace ck {

const db::Catalog& catalog();

} // namespace ck
