// What a printed contract is made of.
#pragma once

#include "platform/db/database.h"
#include "runtime/reports/runner.h"
#include "worklines/printing.h"

namespace contract {

/// From the rows given, which need not be stored. The instalments follow the lines, in their order; blank ones are left
/// out.
rt::ReportJob printout(db::Database& database, worklines::PrintForm form, const db::Row& header, const db::Rows& lines,
                       const db::Rows& subLines, const db::Rows& instalments = {});

} // namespace contract
