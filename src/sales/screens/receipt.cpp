// `stcashin`: the screen on which a receipt from a customer is set against the customer's sales.
#include "data/st/sales.h"
#include "sales/receipts.h"
#include "sales/screens/registration.h"
#include "sales/settings.h"
#include "trading/screens/writeoff.h"

namespace sales {
namespace {

// Built once, on the first call, and shared by the receipt screens opened later. The pickers, the
// search, the browse window and the print screen are given by name and have to match the names
// under which they are registered. currencyOn is a function, so that setting is read when it is
// asked for and not frozen here.
const trading::WriteOffScreen& receiptScreen() {
    static const trading::WriteOffScreen screen{
        .kind = receipts(),
        .posting = receiptPosting(),
        .headerView = st::cashin_v,
        .lineView = st::cashtra_v,
        .caption = "銷貨應收沖帳管理系統",
        .helpTopic = "CH15",
        .partner = "客戶",
        .partnerPicker = "seekctm",
        .partnerQuery = "outpcsfmt",
        .partnerQueryTip = "客戶資料查詢視窗",
        .slip = "銷貨",
        .slipPicker = "seekoutp",
        .unpaid = "目前未收額",
        .load = "代入未沖&L",
        .numberPicker = "seekcashin",
        .search = "stcashinsfmt",
        .browse = "lookcashibrs",
        .print = "pcashin",
        .cash = "本次收現",
        .prepaid = "預收金額",
        .chequeWindow = "cashckin",
        .chequeCaption = "應收票據輸入視窗",
        .chequeDate = "收票日期",
        .homeCurrency = trading::homeCurrency,
        .currencyOn = [] { return trading::currencyOn.is('1'); },
    };
    return screen;
}

} // namespace

// receiptScreen() is called inside the lambda, so its description is built when the screen is
// first opened and not at registration.
void registerReceiptEntry() {
    ui::registerScreen("stcashin",
                       [](const ui::Opening& opening) { return trading::writeOffScreen(opening, receiptScreen()); });
}

} // namespace sales
