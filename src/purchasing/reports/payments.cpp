#include "purchasing/reports/payments.h"

#include "data/st/purchases.h"
#include "data/st/suppliers.h"
#include "platform/db/criteria.h"

namespace purchasing {

using st::cashout;
using st::sup;

rt::ReportJob paymentList(db::Database& database, const db::Span& dates, const db::Span& suppliers,
                          PaymentListing listing) {
    const bool byDayOnly = listing == PaymentListing::ByDay || listing == PaymentListing::Cheques;
    const db::Order order = byDayOnly ? db::Order{cashout.datadate} : db::Order{cashout.datadate, cashout.supno};
    const QStringList layouts{"rpdaysid", "rpdaysis", "rpdaysig", "rpdaysick"};
    const db::Query payments = db::from(cashout)
                                   .leftJoin(sup, db::same(sup.supno, cashout.supno))
                                   .where(db::within(cashout.datadate, dates) && db::within(cashout.supno, suppliers))
                                   .orderBy(order);
    return {
        .layout = layouts.at(static_cast<int>(listing) - 1),
        .rows = database.rows(payments),
        .variables = {{"lcBsupno", suppliers.first.text().leftJustified(10)},
                      {"lcEsupno", suppliers.last.text().leftJustified(10)},
                      {"lcBdayno", dates.first},
                      {"lcEdayno", dates.last},
                      {"lnPtype", static_cast<int>(listing)}},
    };
}

} // namespace purchasing
