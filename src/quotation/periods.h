// The reports that list the quotations of a period: their headers, their lines or their materials.
#pragma once

#include "platform/db/criteria.h"
#include "platform/db/database.h"
#include "runtime/reports/runner.h"
#include "worklines/listing.h"

namespace quotation {

/// The option of 案件狀態 behind the four values of `egflag`.
constexpr int anyProgress = 5;

/// Which quotations are listed.
struct Selection {
    db::Span dates;
    db::Span owners;
    db::Span salespeople;
    worklines::HeaderSelection header;
    int progress = anyProgress;
};

/// `rpquotitot`: the headers, with their progress in words.
rt::ReportJob quotationsReport(db::Database& database, const Selection& selection);
/// `rpquoti1`: the lines whose detail holds that text.
rt::ReportJob linesReport(db::Database& database, const Selection& selection, const QString& detail);
/// `rpquoti2`: the sub-lines of such lines.
rt::ReportJob subLinesReport(db::Database& database, const Selection& selection, const QString& detail);
/// `rpgquoti`: those of them whose goods code lies in the range.
rt::ReportJob goodsReport(db::Database& database, const Selection& selection, const QString& detail,
                          const db::Span& goods);

} // namespace quotation
