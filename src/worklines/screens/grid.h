// The grid of a document's work lines, with its line tools, "排序" and the find button.
#pragma once

#include "framework/grid/grid.h"
#include "worklines/document.h"

namespace worklines {

/// What the grids of quotations and contracts do differently.
struct LineGrid {
    bool refusesUnknownUnits = false;
    ui::Action openDetail;      ///< right click on 細目; see `showDetail`
    ui::Action openSubLines;    ///< double click on 細項; see `editSubLines`
    ui::Action openAttachments; ///< the button 附件; see `AttachmentsWindow`
    ui::Cells lastCells;        ///< behind 附件
};

/// The columns from 項次 to 附件, and then the document's own.
ui::Cells lineCells(ui::FormSet& form, Document& document, const LineGrid& declaration);
/// Those columns with the tools.
ui::Grid& lineGrid(ui::FormSet& form, Document& document, const LineGrid& declaration);

/// The button "排序" under a grid.
ui::Button& sortButton(ui::Grid& grid, ui::Action sort);

} // namespace worklines
