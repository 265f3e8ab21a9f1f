// Engineering inquiries (工程詢價): the prices that suppliers have quoted for the work items of a project.
#pragma once

#include "platform/db/buffer.h"
#include "platform/db/criteria.h"
#include "runtime/reports/runner.h"

namespace quotation {

/// No catalogue lists the inquiry tables, so every window that reads them calls this first.
void ensureInquiryTables(db::Database& database);

/// Which inquiry lines are listed. A text must be contained in its field; a blank one tests nothing.
struct InquirySelection {
    db::Span filed; ///< 建檔日期
    db::Span projects;
    db::Span suppliers;
    db::Span due;    ///< 收件止日
    db::Span quoted; ///< the date of the supplier's quote
    QString item;    ///< 發包項目
    QString majorItem;
    QString type;
    QString detail;
    QString owner; ///< the code of the contract's owner
};

/// `rpegsquoti`
rt::ReportJob inquiriesReport(db::Database& database, const InquirySelection& selection);

/// The buffers of an outsourcing order (發包單) that is being edited.
struct OutsourcingOrder {
    db::Buffer& header;
    db::Buffer& lines;
    db::Buffer& subLines;
};

/// These lines of the inquiry, with their stored sub-lines, take the place of the order's. Their keys go on from the
/// order's last one.
void fillOrder(db::Database& database, const QString& inquiry, db::Rows lines, const OutsourcingOrder& order);

} // namespace quotation
