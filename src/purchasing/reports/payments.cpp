/*
 * Gathers the data of two payment reports: one payment with the slips it settles, and the list of
 * payments over a range of dates and suppliers. Both read stored rows and return a report job
 * without writing anything. The single payment hands its lines to trading::writeOffPrint to be
 * arranged, while the list passes its joined rows on unchanged and lets the listing choose their
 * order and layout.
 */
#include "purchasing/reports/payments.h"

#include "data/st/purchases.h"
#include "data/st/suppliers.h"
#include "platform/db/criteria.h"
#include "purchasing/payments.h"
#include "purchasing/purchases.h"
#include "runtime/settings.h"
#include "trading/slips.h"
#include "trading/writeoffs.h"

namespace purchasing {

using st::cashotra;
using st::cashout;
using st::inp;
using st::sup;

rt::ReportJob paymentPrint(db::Database& database, const QString& number) {
    // Padded to 10 characters once, so that the header's lookup and the lines' condition use the
    // same key.
    const QString padded = number.leftJustified(10);
    // A number that is not stored still yields a header row, blank but for the number.
    const db::Row payment =
        database.find(cashout.cashino, padded).value_or(db::Row(cashout).set(cashout.cashino, padded));
    const QString supplierName = database.lookUp(sup.supname, sup.supno, payment[cashout.supno]);
    std::vector<trading::PrintedLine> lines;
    for (const db::Row& line : database.rows(db::from(cashotra)
                                                 .leftJoin(inp, db::same(inp.tradeno, cashotra.tradeno))
                                                 .where(cashotra.cashino == padded))) {
        // The left join leaves the slip's number blank where the slip is not found. The line then
        // goes on without a slip but keeps its own discount and paid amount.
        const bool slipFound = !line[inp.tradeno].trimmed().isEmpty();
        lines.push_back({.tradeno = line[cashotra.tradeno],
                         .slip = slipFound ? std::optional(line) : std::nullopt,
                         .discount = line[cashotra.tdis],
                         .paid = line[cashotra.tpay]});
    }
    return trading::writeOffPrint(payments(), "rpcashout", "進貨", payment, {"csupno", "csupname", supplierName},
                                  lines);
}

rt::ReportJob paymentList(db::Database& database, const db::Span& dates, const db::Span& suppliers,
                          PaymentListing listing) {
    const bool byDayOnly = listing == PaymentListing::ByDay || listing == PaymentListing::Cheques;
    const db::Order order = byDayOnly ? db::Order{cashout.datadate} : db::Order{cashout.datadate, cashout.supno};
    // In the order of PaymentListing, which starts at 1: Cheques is 4 and takes index 3,
    // "rpdaysick". A new listing needs its entry here, as at() must stay in range.
    const QStringList layouts{"rpdaysid", "rpdaysis", "rpdaysig", "rpdaysick"};
    const db::Query payments = db::from(cashout)
                                   .leftJoin(sup, db::same(sup.supno, cashout.supno))
                                   .where(db::within(cashout.datadate, dates) && db::within(cashout.supno, suppliers))
                                   .orderBy(order);
    db::Rows rows = database.rows(payments);
    // Taken before the rows are moved into the job below.
    const int count = static_cast<int>(rows.size()); // the layouts' total counts the payments
    return {
        .layout = layouts.at(static_cast<int>(listing) - 1),
        .rows = std::move(rows),
        .variables = {{"nTotrecno", count},
                      {"lcBsupno", suppliers.first.text().leftJustified(10)},
                      {"lcEsupno", suppliers.last.text().leftJustified(10)},
                      {"lcBdayno", dates.first},
                      {"lcEdayno", dates.last},
                      {"lnPtype", static_cast<int>(listing)}},
    };
}

} // namespace purchasing
