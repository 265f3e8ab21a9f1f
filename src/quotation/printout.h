// What a printed quotation (報價單) is made of.
#pragma once

#include "platform/db/database.h"
#include "runtime/reports/runner.h"
#include "worklines/printing.h"

namespace quotation {

using worklines::PrintForm;

/// From the rows given, which need not be stored.
rt::ReportJob printout(db::Database& database, PrintForm form, const db::Row& header, const db::Rows& lines,
                       const db::Rows& subLines);

} // namespace quotation
