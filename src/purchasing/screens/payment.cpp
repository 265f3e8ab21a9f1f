// `cashout`: the screen on which a payment to a supplier is set against the supplier's purchases.
#include "data/st/purchases.h"
#include "purchasing/payments.h"
#include "purchasing/screens/registration.h"
#include "purchasing/settings.h"
#include "trading/screens/writeoff.h"

namespace purchasing {
namespace {

// Supplies the shared write-off screen with the tables, names and captions for payments. The
// description is built once, on the first call, and lives until the program ends, so the returned
// reference stays valid. The currency settings are given as functions, because plain values would
// be frozen at that first call.
const trading::WriteOffScreen& paymentScreen() {
    static const trading::WriteOffScreen screen{
        .kind = payments(),
        .posting = paymentPosting(),
        .headerView = st::cashout_v,
        .lineView = st::cashotra_v,
        .caption = "進貨應付沖帳管理系統",
        .helpTopic = "CH19",
        .partner = "廠商",
        .partnerPicker = "seeksup",
        .partnerQuery = "supssfmt",
        .partnerQueryTip = "廠商資料查詢視窗",
        .slip = "進貨",
        .slipPicker = "seekinp",
        .unpaid = "目前未付額",
        .load = "代入帳款&L",
        .numberPicker = "seekcashout",
        .search = "cashoutsfmt",
        .browse = "lookcashobrs",
        .print = "pcashout",
        .cash = "本次付現",
        .prepaid = "預付金額",
        .chequeWindow = "cashckot",
        .chequeCaption = "應付票據輸入視窗",
        .chequeDate = "付票日期",
        .homeCurrency = homeCurrency,
        .currencyOn = [] { return currencyOn.is('1'); },
    };
    return screen;
}

} // namespace

void registerPaymentEntry() {
    // The description is fetched inside the function, so it is built when the screen is first
    // opened and not during registration.
    ui::registerScreen("cashout",
                       [](const ui::Opening& opening) { return trading::writeOffScreen(opening, paymentScreen()); });
}

} // namespace purchasing
