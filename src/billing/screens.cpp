/*
 * Registers the billing screens: entry screens, finders and prints through functions of their own,
 * and the code table of billing items by a declaration given here in full.
 */
#include "billing/screens.h"

#include "billing/screens/registration.h"
#include "data/eg/billing.h"
#include "framework/families/codetable.h"

namespace billing {

using eg::paysec;

void registerScreens() {
    registerBillEntry();
    registerReceiptEntry();
    registerFinders();
    registerPrints();
    // The bill entry refers to these items by payno and shows their payname.
    ui::declare(ui::CodeTable{
        .name = "paysec",
        .caption = "請款項目建立系統",
        .view = eg::paysec_v,
        .key = paysec.payno,
        .cells =
            [] {
                return ui::Cells{{"請款項目代號", paysec.payno},
                                 {"項目名稱", paysec.payname},
                                 {"比率", paysec.payrate},
                                 {"說明", paysec.paynote}};
            },
        .helpTopic = "CH07",
        .modal = true,
        .adjustable = false,
        .distinctKeys = true,
    });
}

} // namespace billing
