// An auditor for bills and receipts. It adds up the stored rows by itself and shares no code with the postings.
#pragma once

#include "platform/db/database.h"

#include <QStringList>

namespace test {

/// One line for each running total that is not the sum over its documents, each number given twice, each line without
/// its header and each cheque that the register lacks. Empty when the books are in order.
QStringList discrepancies(db::Database& database);

} // namespace test
