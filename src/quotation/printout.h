// What a printed quotation (報價單) is made of.
#pragma once

#include "platform/db/database.h"
#include "runtime/reports/runner.h"

namespace quotation {

/// 列表格式
enum class PrintForm { Standard = 1, WithSubLines, WithAttachments, WithBoth };

/// From the rows given, which need not be stored. Every row carries its amount in `tbamount`; in the forms with
/// sub-lines, these follow their line as rows with item number 0.
rt::ReportJob printout(db::Database& database, PrintForm form, const db::Row& header, const db::Rows& lines,
                       const db::Rows& subLines);

} // namespace quotation
