// The rows of the period payment list (期間付款明細表).
#pragma once

#include "platform/db/criteria.h"
#include "platform/db/database.h"
#include "runtime/reports/runner.h"

namespace purchasing {

/// How the list is ordered and laid out: by day, with subtotals by supplier, plain, or with the cheques.
enum class PaymentListing { ByDay = 1, BySupplier, Plain, Cheques };

/// The payments dated within `dates` to the suppliers within `suppliers`, each with its supplier's name, in the order
/// and layout of `listing`. An empty selection is a report all the same.
rt::ReportJob paymentList(db::Database& database, const db::Span& dates, const db::Span& suppliers,
                          PaymentListing listing);

/// `rpcashout`: the payment's figures, and its lines as rows of text under a section and a caption row, with a row
/// of totals. No rows when the payment has no line.
rt::ReportJob paymentPrint(db::Database& database, const QString& number);

} // namespace purchasing
