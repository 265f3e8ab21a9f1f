// The reports that list the contracts signed in a period: their totals, their lines or their materials.
#pragma once

#include "platform/db/criteria.h"
#include "platform/db/database.h"
#include "runtime/reports/runner.h"
#include "worklines/listing.h"

namespace contract {

/// The option of 合約狀況 behind the three values of `pauseflag`.
constexpr int anyState = 4;

/// Which contracts are listed, settled or not.
struct Selection {
    db::Span dates;
    db::Span owners;
    db::Span projects;
    worklines::HeaderSelection header;
    QString salesperson; ///< the whole code
    int state = anyState;
    bool added = false; ///< the added contracts (追加) in place of all others
};

/// `rpcont1i1` or `rpcont1iadd1`: the work lines.
rt::ReportJob linesReport(db::Database& database, const Selection& selection);
/// `rpcont1i2` or `rpcont1iadd2`: the sub-lines.
rt::ReportJob subLinesReport(db::Database& database, const Selection& selection);
/// `rpgcont1i`: those of them whose goods code lies in the range.
rt::ReportJob goodsReport(db::Database& database, const Selection& selection, const db::Span& goods);

/// The options of 排序方式.
enum class TotalsOrder { ByDate = 1, BySalesperson };
/// `rptcont1` or `rptcont12`: the headers, each total split into its net amount and the tax that it holds.
rt::ReportJob totalsReport(db::Database& database, const Selection& selection, TotalsOrder order);

} // namespace contract
