// `getoqtyw`: the window in which a sub-line's quantity is worked out from five measures.
#pragma once

#include "framework/form/formset.h"
#include "worklines/fields.h"

namespace worklines {

/// Opens it in the opener's edit mode, and gives the sub-line as the window leaves it: with the formula and the
/// measures that were confirmed, sound or not, and with their result as its quantity unless that is 0.
db::Row workOutQuantity(ui::FormSet& opener, db::Row subLine, const SubLineFields& fields);

} // namespace worklines
