// The six logical databases together, and the builders that make each of them empty.
#pragma once

#include "platform/db/view.h"

namespace data {

/// In the order in which a structure update builds them: cr, eg, ga, sa, st, ck.
const std::vector<const db::Catalog*>& catalogs();

} // namespace data
