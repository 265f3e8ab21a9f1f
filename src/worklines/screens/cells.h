// The grid cells of a work line, for any document that has some: quotations, contracts and bills.
#pragma once

#include "framework/grid/cell.h"

namespace worklines {

/// 工程種類, 大項 and 單位. Each has its picker, and accepts a text that is not on file.
ui::Cell typeCell(const db::Text& etname);
ui::Cell majorItemCell(const db::Text& ekname);
ui::Cell unitCell(const db::Text& unitname);
/// 細目. Its picker offers the details of the line's type, or all of them while the line has none.
ui::Cell detailCell(ui::FormSet& form, const db::Buffer& lines, const db::Text& edname, const db::Text& etname);

/// Under the masks of the settings.
ui::Cell quantityCell(const QString& header, const db::Number& quantity);
ui::Cell priceCell(const QString& header, const db::Number& price);
/// Quantity × price, rounded.
ui::Cell amountCell(const QString& header, const db::Number& quantity, const db::Number& price);

} // namespace worklines
