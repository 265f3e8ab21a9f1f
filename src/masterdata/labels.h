// Mailing labels. Their list is made of copies of customers, in which `credit` is the number of labels and
// `addressc` the address to print.
#pragma once

#include "masterdata/lists.h"

namespace masterdata {

/// A slip of the finger must not fill the memory with labels.
constexpr int mostLabelsEach = 9999;

/// One label for each customer, in stored order. `addressKind` is 1 for the company address, 2 for the invoice
/// address and 3 to 5 for the delivery addresses.
db::Rows labelList(db::Database& database, const CustomerSelection& selection, int addressKind);

/// The row's address, with "#1" to "#5" replaced by its customer's address of that kind.
QString expandedAddress(db::Database& database, const db::Row& listed);

/// A row for each label. Rows without a code are left out.
db::Rows labelsOf(const db::Rows& list);

} // namespace masterdata
