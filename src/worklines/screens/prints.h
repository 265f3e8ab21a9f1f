// What the print windows of quotations and contracts share.
#pragma once

#include "framework/families/print.h"
#include "worklines/printing.h"

namespace worklines {

using Printout = std::function<rt::ReportJob(db::Database&, PrintForm, const db::Row& header, const db::Rows& lines,
                                             const db::Rows& subLines)>;

/// Adds 列表格式, with `forms` in the order of `PrintForm`. It prints the document that the opener shows at the press,
/// as it is stored then (PrintWindow::rereadLent); one that is being edited, as a save would store it.
ui::Gather openersDocument(ui::PrintWindow& ask, const Fields& fields, const QStringList& forms, Printout printout);

} // namespace worklines
