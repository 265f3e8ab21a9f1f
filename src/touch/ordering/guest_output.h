// Which customer display output each ordering button sends, under which settings.
#pragma once

#include "touch/ordering/host.h"

namespace touch {

/// The line as the guest is shown it, with the order's total.
ShownLine shown(const db::Row& line, Decimal total);

/// The goods button's pole output (setting 3/91 "1"), by 8/396, 8/397 and 7/367.
void poleForGoodsButton(OrderingHost& host, const ShownLine& line);
/// The tab goods and taste buttons' pole output (1/300 "1"), by 1/387.
void poleForTabButtons(OrderingHost& host, const ShownLine& line);
/// The one summary row: the line's name and remark, its figures, the count and the total.
void secondScreenSummary(OrderingHost& host, const db::Row& line, Decimal total, int count);
/// The fields of a line as `scr2_datai` takes them.
SecondScreen::Fields secondScreenFields(const db::Row& line, bool withKeys, const QString& name = {});

} // namespace touch
