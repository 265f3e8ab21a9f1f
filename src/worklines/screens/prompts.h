// The small modal windows of the work-line grid.
#pragma once

#include "framework/form/formset.h"
#include "worklines/import.h"

namespace worklines {

/// `getquotfmt`: the text to look for among the details.
QString askDetailToFind(ui::FormSet& opener);

/// `quotin`: the file to import, whose name fits its format. Nothing when the user quits.
std::optional<ImportFile> askImportFile(ui::FormSet& opener);

/// `quot2` and `cont2`: the detail of the current line in more room than its cell, in the opener's edit mode.
void showDetail(ui::FormSet& opener, const QString& name, const QString& caption, db::Buffer& lines,
                const db::Text& edname);

} // namespace worklines
