/*
 * Reports what is owed on bills, either listed or summed. The list joins each bill to its
 * contract, copies it into a report row, splits the tax if wanted, and then takes its totals from
 * the finished rows. The statistics add each bill to the sums of its project or customer, in one
 * of three stretches of time, and turn those sums into rows at the end. Sums::row is where the
 * exact sums become report fields and the balances are worked out.
 */
#include "billing/reports/receivables.h"

#include "billing/amounts.h"
#include "data/eg/billing.h"
#include "data/eg/contract.h"

namespace billing {
namespace {

using namespace eg;
using Paid = ReceivablesWanted::Paid;
using Order = ReceivablesWanted::Order;

// Carries debt's columns, so the totals can be summed by debt's own fields, plus two that come
// from the contract.
const struct Receivable : db::Table {
    Receivable() : Table("receivable", {&debt}) {}
    db::Text engename{this, "engename", 50};
    db::Text salesno{this, "salesno", 10};
} receivable;

const struct Balance : db::Table {
    Balance() : Table("balance") {}
    db::Text engeno{this, "engeno", 10};          // the project, or the customer
    db::Number punpay{this, "punpay", 14, 3};     // unpaid of earlier bills
    db::Number nowamo{this, "nowamo", 14, 3};     // billed within the period
    db::Number nowpay{this, "nowpay", 14, 3};     // settled of that
    db::Number nextamo{this, "nextamo", 14, 3};   // billed after the period
    db::Number nextpay{this, "nextpay", 14, 3};   // settled of that
    db::Number nowunpay{this, "nowunpay", 14, 3}; // unpaid of the period's bills
    db::Number subtot{this, "subtot", 14, 3};     // unpaid of all
    db::Number upay{this, "upay", 1};             // for a site's own layout
} balance;

// Uses a column of cont1, so it fits only a query that joins the contract.
db::Condition billsWanted(const ReceivablesWanted& wanted) {
    db::Condition which = wanted.selection.on(debt.tradedate, debt.engeno, debt.ctmno) &&
                          db::equalIfGiven(cont1.salesno, wanted.salesperson) &&
                          db::equalIfGiven(debt.secno, wanted.phase);
    // A bill with unpay1 of 0 or below counts as paid, so an overpaid one at -50 is listed under
    // Yes. Either adds no condition.
    if (wanted.paid != Paid::Either)
        which &= wanted.paid == Paid::Yes ? debt.unpay1 <= 0 : debt.unpay1 > 0;
    return which;
}

db::Order orderOf(Order order) {
    if (order == Order::Date)
        return {debt.tradedate};
    // Within one department or customer the bills run by date.
    return {order == Order::Department ? debt.deptno : debt.ctmno, debt.tradedate};
}

/// Exact, until they become a row.
struct Sums {
    struct Bills {
        Decimal billed;
        Decimal settled;
    };
    Bills before, within, after;

    // The balances are taken from fields already written to the row, not from the exact sums, so
    // the printed columns agree with each other; nowunpay must therefore be set after nowamo and
    // nowpay. With 1000 billed and 400 settled before, 500 and 200 within, 300 and 0 after, punpay
    // is 600, nowunpay 300 and subtot 600 + 300 + 300 - 0 = 1200.
    db::Row row(const Value& key) const {
        db::Row sums(balance);
        sums.setValue(balance.engeno, key)
            .set(balance.punpay, before.billed - before.settled)
            .set(balance.nowamo, within.billed)
            .set(balance.nowpay, within.settled)
            .set(balance.nextamo, after.billed)
            .set(balance.nextpay, after.settled)
            .set(balance.nowunpay, sums[balance.nowamo] - sums[balance.nowpay]);
        return sums.set(balance.subtot,
                        sums[balance.punpay] + sums[balance.nowunpay] + sums[balance.nextamo] - sums[balance.nextpay]);
    }
};

} // namespace

rt::ReportJob receivables(db::Database& database, const ReceivablesWanted& wanted) {
    rt::ReportJob job{.layout = wanted.withTax ? "rpdaydeb2" : "rpdaydeb", .variables = wanted.selection.variables()};
    for (const db::Row& joined : database.rows(db::from(debt)
                                                   .leftJoin(cont1, db::same(cont1.engeno, debt.engeno))
                                                   .where(billsWanted(wanted))
                                                   .orderBy(orderOf(wanted.order)))) {
        // The reference holds until the next emplace_back, which may move the rows.
        db::Row& bill = job.rows.emplace_back(receivable).fill(joined);
        bill.set(receivable.engename, joined[cont1.engename]).set(receivable.salesno, joined[cont1.salesno]);
        // Changes the report's row, not the stored bill, and has to come before the sums of payamt
        // and tax below.
        if (wanted.withTax)
            splitIncludedTax(bill);
    }

    const int paid = static_cast<int>(wanted.paid);
    // Paid starts at 1, hence paid - 1: Yes takes the first caption and Either, which is 3, the
    // third. The captions must stay in the order of the enum.
    job.variables.insert({{"lcSalesno", wanted.salesperson},
                          {"lcSecno", wanted.phase.trimmed()},
                          {"lnOpkey", paid},
                          {"lcOpkey", QStringList{"已收", "未收", "全部"}.at(paid - 1)},
                          {"lnSort", static_cast<int>(wanted.order)},
                          {"lChk", wanted.withTax},
                          {"lnPrice", db::sum(job.rows, debt.price)},
                          {"lnPay", db::sum(job.rows, debt.moneypay) + db::sum(job.rows, debt.discount)},
                          {"lnUnpay", db::sum(job.rows, debt.unpay1)}});
    if (wanted.withTax)
        job.variables.insert({{"lnPayamt", db::sum(job.rows, debt.payamt)}, {"lnTax", db::sum(job.rows, debt.tax)}});
    return job;
}

rt::ReportJob receivableStatistics(db::Database& database, const db::Span& period, const db::Span& projects,
                                   SummedBy by) {
    // What was billed before the period and is settled adds nothing, and is most of an old firm's bills.
    const db::Condition counts = debt.tradedate >= period.first || debt.unpay1 != 0;
    // The map keeps its keys sorted, so the rows come out by project or customer although the
    // query sets no order.
    std::map<Value, Sums> byKey;
    for (const db::Row& bill : database.rows(db::from(debt).where(db::within(debt.engeno, projects) && counts))) {
        Sums& sums = byKey[bill[by == SummedBy::Project ? debt.engeno : debt.ctmno]];
        const QDate date = bill[debt.tradedate];
        // Both end dates belong to the period: for 1 to 31 March, a bill of 31 March falls within
        // and one of 1 April after.
        Sums::Bills& bills = date < period.first.date()   ? sums.before
                             : date <= period.last.date() ? sums.within
                                                          : sums.after;
        bills.billed += bill[debt.price];
        bills.settled += settled(bill);
    }

    // The digit in the layout's name runs opposite to lnTottype: by project it is rpdaydebt2 with
    // 1, by customer rpdaydebt1 with 2.
    rt::ReportJob job{.layout = by == SummedBy::Project ? "rpdaydebt2" : "rpdaydebt1",
                      .variables = {{"ldBtradedate", period.first},
                                    {"ldEtradedate", period.last},
                                    {"lcBengeno", projects.first},
                                    {"lcEengeno", projects.last},
                                    {"lnTottype", static_cast<int>(by)}}};
    for (const auto& [key, sums] : byKey) {
        // Tests for zero, not for more than zero, so a key that is overpaid on balance still gets
        // a row with a negative subtot.
        if (db::Row row = sums.row(key); !row[balance.subtot].isZero())
            job.rows.push_back(std::move(row));
    }
    return job;
}

} // namespace billing
