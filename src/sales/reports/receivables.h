// What customers owe and what they have paid: the monthly statement, the unpaid sales by month, one receipt as a
// table, and the receipts of a period.
#pragma once

#include "platform/db/criteria.h"
#include "platform/db/database.h"
#include "runtime/reports/runner.h"

namespace sales {

/// The customers that have sales within the range, in code order.
QStringList customersWithSales(db::Database& database, const db::Span& customers);

/// The statement of one customer for a statement month: a row "上期未收" for what earlier months still owe, then the
/// lines of the month's sales that are not fully paid. Nothing when neither is there.
std::optional<rt::ReportJob> customerStatement(db::Database& database, const QString& customer, const QString& month,
                                               bool withoutCarried);

/// For an export: a sale's totals stand on its last row only.
void totalsOnLastRows(rt::ReportJob& statement);

/// The sales tax within a total that includes it at 5 %, halves away from zero: 1050 → 50, −1050 → −50.
Decimal includedTax(Decimal total);

/// The sales not fully paid of the statement months and customers, with the customer's payment kind; a kind that is
/// given drops the sales of other kinds and of unknown customers.
rt::ReportJob receivableStatistics(db::Database& database, const db::Span& months, const db::Span& customers,
                                   const QString& paymentKind);

/// One receipt as an eight-column table; no rows when it has no lines.
rt::ReportJob receiptPrint(db::Database& database, const QString& cashino);

enum class ReceiptListing { Plain = 1, Cheques };
rt::ReportJob receiptList(db::Database& database, const db::Span& dates, const db::Span& customers,
                          ReceiptListing listing);

} // namespace sales
