// What has come in over a period: the receipts, what they paid, and their cheques.
#pragma once

#include "billing/reports/selection.h"
#include "platform/db/database.h"
#include "runtime/reports/runner.h"

namespace billing {

/// A row for each receipt, by project.
rt::ReportJob receiptSummary(db::Database& database, const Selection& selection);
/// A row for each bill paid and each cheque taken. A receipt's own amounts stand on its last row only.
rt::ReportJob receiptDetail(db::Database& database, const Selection& selection);

enum class ChequeDate { Due = 1, Expected };
rt::ReportJob chequesReceived(db::Database& database, const db::Span& dates, const db::Span& customers, ChequeDate by);

} // namespace billing
