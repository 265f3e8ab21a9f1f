/*
 * Builds three report jobs about money received: receipts one row each, receipts broken down into
 * the bills and cheques behind them, and a list of cheques. Each function queries the tables,
 * copies what it reads into rows of a report table declared here, and adds captions and bounds as
 * named variables for the layout. The two receipt reports share one condition, made from the
 * selection, and also pass totals. In the detail report those totals depend on detailsOf, which
 * puts a receipt's own amounts on a single row.
 */
#include "billing/reports/receipts.h"

#include "billing/amounts.h"
#include "data/eg/billing.h"
#include "data/eg/contract.h"
#include "data/eg/receipts.h"
#include "data/st/customers.h"

namespace billing {
namespace {

using namespace eg;
using st::ctm;

// Takes in the columns of egcashin, so fill() can copy a joined row and the totals can still be
// summed by egcashin's own fields. Just the project's name is added.
const struct Summarised : db::Table {
    Summarised() : Table("receipt", {&egcashin}) {}
    db::Text engename{this, "engename", 50};
} summarised;

/// `ctmno`, `ckshare` and the numbered discounts stay blank; they are there for a site's own layout.
const struct Detail : db::Table {
    // Borrows no other table's columns, because its rows come from two sources; ctype tells which
    // of them filled debtno, tradedate and amount.
    Detail() : Table("receiptdetail") {}
    db::Text ctmno{this, "ctmno", 10};
    db::Text tradeno{this, "tradeno", 10};
    db::Date datadate{this, "datadate"};
    db::Text ctype{this, "ctype", 10};        // 1請款 or 2票據
    db::Text debtno{this, "debtno", 10};      // the bill's number, or the cheque's
    db::Date tradedate{this, "tradedate"};    // the bill's date, or the cheque's due date
    db::Number amount{this, "amount", 14, 4}; // the bill's total, or the cheque's face amount
    // What the receipt's line pays on this bill. A cheque's row leaves it unset.
    db::Number tpay{this, "tpay", 14, 4};
    db::Number cashpay{this, "cashpay", 14, 4};
    db::Number checkpay{this, "checkpay", 14, 4};
    db::Number dispay{this, "dispay", 14, 4};
    db::Number totpay{this, "totpay", 14, 4};
    db::Memo ckshare{this, "ckshare"};
    db::Number dispayN[5]{{this, "dispay1", 14, 4},
                          {this, "dispay2", 14, 4},
                          {this, "dispay3", 14, 4},
                          {this, "dispay4", 14, 4},
                          {this, "dispay5", 14, 4}};
    db::Text dispaymN[5]{{this, "dispaym1", 20},
                         {this, "dispaym2", 20},
                         {this, "dispaym3", 20},
                         {this, "dispaym4", 20},
                         {this, "dispaym5", 20}};
    db::Text engeno{this, "engeno", 10}; // the bill's project
} detail;

const struct Cheque : db::Table {
    Cheque() : Table("cheque", {&egcheckin}) {}
    db::Text ctmname{this, "ctmname", 50};
} cheque;

// Both receipt reports select through here, so the same selection gives them the same receipts.
db::Condition receiptsIn(const Selection& selection) {
    return selection.on(egcashin.datadate, egcashin.engeno, egcashin.ctmno);
}

// Bills come first and cheques after them, so the last row is a cheque if the receipt has one, and
// otherwise its last bill. A receipt with neither gives an empty list.
db::Rows detailsOf(db::Database& database, const db::Row& receipt) {
    const QString number = receipt[egcashin.tradeno];
    const auto newRow = [&](const char* type) {
        return db::Row(detail)
            .set(detail.tradeno, number)
            .set(detail.datadate, receipt[egcashin.datadate])
            .set(detail.ctype, type);
    };
    db::Rows rows;
    // The left join keeps a line whose bill is not found; the date, total and project taken from
    // debt are then empty.
    for (const db::Row& line :
         database.rows(chitem_v.query({number}).leftJoin(debt, db::same(debt.debtno, chitem.debtno)))) {
        rows.push_back(newRow("1請款")
                           .set(detail.debtno, line[chitem.debtno])
                           .set(detail.tradedate, line[debt.tradedate])
                           .set(detail.amount, line[debt.price])
                           .set(detail.tpay, line[chitem.tpay])
                           .set(detail.engeno, line[debt.engeno]));
    }
    for (const db::Row& taken : database.rows(egcheckin_v.query({number}))) {
        rows.push_back(newRow("2票據")
                           .set(detail.debtno, taken[egcheckin.checkno])
                           .set(detail.tradedate, taken[egcheckin.cashdate])
                           .set(detail.amount, taken[egcheckin.amount]));
    }
    // A receipt with two bills and one cheque gives three rows, and its amounts go on the third.
    // Set on every row, they would be counted three times by the sums in receiptDetail. The test
    // is needed because back() must not be called on an empty list.
    if (!rows.empty()) {
        rows.back()
            .set(detail.cashpay, receipt[egcashin.cashpay])
            .set(detail.checkpay, receipt[egcashin.checkpay])
            .set(detail.dispay, receipt[egcashin.dispay])
            .set(detail.totpay, totalOf(receipt));
    }
    return rows;
}

} // namespace

rt::ReportJob receiptSummary(db::Database& database, const Selection& selection) {
    rt::ReportJob job{.layout = "rpdayci", .variables = selection.variables()};
    // Added up beside the rows, since a receipt's total is worked out by totalOf and not read from
    // a column.
    Decimal total;
    for (const db::Row& joined : database.rows(db::from(egcashin)
                                                   .leftJoin(cont1, db::same(cont1.engeno, egcashin.engeno))
                                                   .where(receiptsIn(selection))
                                                   .orderBy({egcashin.engeno}))) {
        job.rows.emplace_back(summarised).fill(joined).set(summarised.engename, joined[cont1.engename]);
        total += totalOf(joined);
    }
    job.variables.insert({{"lcTypename", "總表"},
                          {"nTotrecno", job.rows.size()},
                          {"lnCashpay", db::sum(job.rows, egcashin.cashpay)},
                          {"lnCheckpay", db::sum(job.rows, egcashin.checkpay)},
                          {"lnDispay", db::sum(job.rows, egcashin.dispay)},
                          {"lnAll", total}});
    return job;
}

rt::ReportJob receiptDetail(db::Database& database, const Selection& selection) {
    rt::ReportJob job{.layout = "rpdayci2", .variables = selection.variables(), .shape = &detail};
    // The rows of one receipt are appended as a block, so they stay together and keep the order
    // detailsOf gave them.
    for (const db::Row& receipt :
         database.rows(db::from(egcashin).where(receiptsIn(selection)).orderBy({egcashin.datadate, egcashin.tradeno})))
        std::ranges::move(detailsOf(database, receipt), std::back_inserter(job.rows));
    job.variables.insert({{"lcTypename", "明細表"},
                          {"lnTcashpay", db::sum(job.rows, detail.cashpay)},
                          {"lnTcheckpay", db::sum(job.rows, detail.checkpay)},
                          {"lnTdispay", db::sum(job.rows, detail.dispay)}});
    return job;
}

rt::ReportJob chequesReceived(db::Database& database, const db::Span& dates, const db::Span& customers, ChequeDate by) {
    // One column serves as both filter and sort key, so the list runs by the same date it was
    // selected by: cashdate for Due, pcashdate for Expected.
    const db::Date& date = by == ChequeDate::Due ? egcheckin.cashdate : egcheckin.pcashdate;
    rt::ReportJob job{.layout = "rpdayckin",
                      .variables = {{"lcType", by == ChequeDate::Due ? "兌現日期" : "預估兌現日期"},
                                    {"lnOpkey", static_cast<int>(by)},
                                    {"ldBdatadate", dates.first},
                                    {"ldEdatadate", dates.last},
                                    {"lcBctmno", customers.first},
                                    {"lcEctmno", customers.last}}};
    const db::Condition which = db::within(date, dates) && db::within(egcheckin.ctmno, customers);
    for (const db::Row& taken : database.rows(db::from(egcheckin).where(which).orderBy({date}))) {
        // The cheque holds just the customer's number, so the name is looked up once for each row.
        job.rows.emplace_back(cheque).fill(taken).set(cheque.ctmname,
                                                      database.lookUp(ctm.ctmname, ctm.ctmno, taken[egcheckin.ctmno]));
    }
    return job;
}

} // namespace billing
