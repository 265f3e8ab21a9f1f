// The header controls that quotations and contracts share.
#pragma once

#include "framework/form/formset.h"
#include "framework/grid/cell.h"
#include "worklines/document.h"

namespace worklines {

/// 客戶業主 with its query button. Leaving it fills the contact, telephone and fax that are still blank.
ui::Box& ownerBox(ui::FormSet& form, Document& document);

/// 加值稅別. The screen says with `onChange` what a change works out again.
ui::Options& taxOptions(ui::FormSet& form, const HeaderFields& fields);

/// A total, display only, under the amount mask.
ui::Box& totalBox(ui::FormSet& form, const QString& caption, const db::Number& field);

/// The columns of a browse window, ended with 備註, 稅別, 稅金, 總計 and 小計.
ui::Cells withRemarkAndTotals(ui::Cells cells, const HeaderFields& fields);

} // namespace worklines
