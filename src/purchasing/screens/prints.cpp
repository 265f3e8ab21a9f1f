// The print screens of purchases, stock and payments.
#include "data/st/purchases.h"
#include "data/st/suppliers.h"
#include "framework/families/print.h"
#include "purchasing/reports/payments.h"
#include "purchasing/screens/registration.h"

namespace purchasing {

using namespace ui;
using st::cashout;
using st::sup;

void registerPrints() {
    declare(Print{
        .name = "pdaysis",
        .caption = "期間付款明細表",
        .conditions = [](PrintWindow& ask) -> Gather {
            auto& dates = ask.dates("查詢期間 從", cashout.datadate);
            auto& suppliers = ask.codes("廠商代號 從", "seeksup", sup.supno);
            auto& listing = ask.options("查詢方式", {"依日小計", "依廠商做小計", "一般", "票據"});
            return [&]() -> rt::ReportJob {
                return paymentList(ask.database(), dates.span(), suppliers.span(),
                                   static_cast<PaymentListing>(listing.chosen()));
            };
        },
    });
}

} // namespace purchasing
