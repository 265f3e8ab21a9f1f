// What the files of this folder offer one another.
#pragma once

#include "framework/form/formset.h"

namespace quotation {

void registerEntry();
void registerFinders();
void registerPrints();
void registerInquiryWindows();

/// `quotadd`: the details that the user has ticked, as new lines. None when the user gives up.
db::Rows chooseDetails(ui::FormSet& opener);
/// `quotref`: the number of a stored quotation to copy. Empty when the user quits.
QString askSourceNumber(ui::FormSet& opener);
/// `qeditrem`: the long remark and the two pictures of the header, in the opener's edit mode.
void showRemarks(ui::FormSet& opener, db::Buffer& header);

} // namespace quotation
