// The window "細項資料建立", in which the materials of one work line are listed and priced.
#pragma once

#include "framework/grid/cell.h"
#include "worklines/document.h"

namespace worklines {

/// What its members (`quoti`, `cont1i`, `cont1i2`) do differently.
struct SubLinesWindow {
    QString name;
    QString quantityCaption; ///< of the work line's quantity
    QString unitCaption;     ///< the sign between that and its unit
    QString amountCaption;
    bool sorts = false;  ///< has the button "排序"
    ui::Cells lastCells; ///< behind 備註
};

/// Makes the fields that the member shows known by its captions, so that a message about a material names its field
/// as this window does before the window has opened. A document kind calls it where it registers its screens.
void nameSubLineFields(const SubLinesWindow& member, const Fields& fields);

/// Opens it on a copy of the current line's sub-lines, in the opener's edit mode. True when the user confirmed, and the
/// copy has taken their place.
bool editSubLines(ui::FormSet& opener, const SubLinesWindow& window, Document& document);

/// Opens it only to look: no line tools, no formula and no confirm button.
void showSubLines(ui::FormSet& opener, const SubLinesWindow& window, const Fields& fields, const db::Row& line,
                  db::Rows subLines);

} // namespace worklines
