// The further windows of the goods screen. They take input only while `screen` is adding or editing `item`.
#pragma once

#include "framework/form/formset.h"

namespace masterdata {

void showGoodsDetails(ui::FormSet& screen, db::Buffer& item);
void showGoodsUserFields(ui::FormSet& screen, db::Buffer& item);
void showGoodsPicture(ui::FormSet& screen, db::Buffer& item);
/// Works out the unit gross weight from a formula, and keeps both.
void calculateUnitWeight(ui::FormSet& screen, db::Buffer& item);
/// Opens one of the long specifications.
ui::Button& specificationButton(ui::FormSet& screen, db::Buffer& item, const db::Memo& text);

} // namespace masterdata
