// The export button of a print screen: the site's script gets the report's rows.
#pragma once

#include "runtime/reports/runner.h"

namespace rt {

/// Runs prg/<name>.js. Where there is none, offers the raw rows in a spreadsheet, and then to make the script from
/// the template. Throws Error.
void runExportProgram(const QString& name, const ReportJob& job);

} // namespace rt
