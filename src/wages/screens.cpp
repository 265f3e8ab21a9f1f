/*
 * Makes the wage windows known by calling each group's registration in turn, and declares the code
 * table of work items itself, keyed by the item number.
 */
#include "wages/screens.h"

#include "data/sa/wages.h"
#include "framework/controls/format.h"
#include "framework/families/codetable.h"
#include "wages/screens/registration.h"

namespace wages {

using sa::worktype;

void registerScreens() {
    registerFinders();
    registerStaffEntry();
    registerDialogs();
    registerVoucherEntry();
    registerPrints();
    ui::declare(ui::CodeTable{
        .name = "worktype",
        .caption = "工作項目資料建立系統",
        .view = sa::worktype_v,
        .key = worktype.qitemno,
        .cells =
            [] {
                // The lambda builds the cells when it is called, not when the table is declared.
                return ui::Cells{ui::Cell("工作項目", worktype.qitemno).upperCase(),
                                 {"名          稱", worktype.qitemname}};
            },
        .adjustable = false,
        .keyTaken = "W" + ui::keyTakenText(),
    });
}

} // namespace wages
