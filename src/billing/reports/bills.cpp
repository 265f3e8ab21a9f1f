/*
 * Builds the print jobs for a single bill, for a run of bills of one project and for a contract's
 * payment schedule. Each job gets a layout, its detail rows and the named variables that the
 * layout shows. Rows joined with the contract and the billing item are first flattened into a
 * table shape of their own, from which the heading variables are then read. Records that aren't
 * found become blank rows, so a job is built even when there is nothing to print. The received
 * sums cover all receipts of the project, whichever bills are printed.
 */
#include "billing/reports/bills.h"

#include "data/ck/banks.h"
#include "data/eg/billing.h"
#include "data/eg/contract.h"
#include "data/eg/receipts.h"
#include "data/st/customers.h"
#include "runtime/settings.h"

namespace billing {
namespace {

using namespace eg;
using ck::account;
using st::ctm;

// `paymentSchedule` splits on this value: such contracts are listed as additions, the others as
// the contract itself.
constexpr int addedContract = 1; // `contype`

// The shape of the detail rows when a bill is printed with its lines: the fields of debtitem, plus
// one that `billPrint` leaves blank.
const struct PrintedLine : db::Table {
    PrintedLine() : Table("billline", {&debtitem}) {}
    db::Date tdate{this, "tdate"}; // for a site's own layout
} printedLine;

/// A bill or an instalment with the particulars of its contract and the name of its billing item.
struct WithContract : db::Table {
    // Handing the bill's or instalment's table to the base lets the rows answer to its columns
    // too, as in `first[debt.ctmno]`.
    WithContract(const char* name, const Table& own) : Table(name, {&own}) {}
    db::Text engename{this, "engename", 50};
    db::Text address{this, "address", 50};
    db::Text contact{this, "contact", 10};
    db::Text tel1{this, "tel1", 20};
    db::Text fax1{this, "fax1", 20};
    db::Number amount{this, "amount", 13, 4};
    db::Text payname{this, "payname", 60};

    /// From a row that is joined with cont1 and paysec.
    db::Row rowOf(const db::Row& joined) const {
        // `fill` takes over the fields of the bill or the instalment. The contract's fields belong
        // to other tables and are copied one by one into the columns declared above.
        return db::Row(*this)
            .fill(joined)
            .set(engename, joined[cont1.engename])
            .set(address, joined[cont1.address])
            .set(contact, joined[cont1.contact])
            .set(tel1, joined[cont1.tel1])
            .set(fax1, joined[cont1.fax1])
            .set(amount, joined[cont1.amount])
            .set(payname, joined[paysec.payname]);
    }
    // Expects a row of this shape, as `rowOf` makes it, not the joined row. A blank one gives
    // blank particulars.
    report::Variables particularsOf(const db::Row& row) const {
        return {{"lcEngename", row[engename]},
                {"lcAddress", row[address]},
                {"lcContact", row[contact]},
                {"lcTel", row[tel1]},
                {"lcFax", row[fax1]}};
    }
};

const struct MergedBill : WithContract {
    MergedBill() : WithContract("mergedbill", debt) {}
    // The contract's tax, under a name of its own beside the bill's `tax`.
    db::Number conttax{this, "conttax", 13, 4};
} merged;

const struct Scheduled : WithContract {
    Scheduled() : WithContract("scheduled", citemip) {}
    // The contract's tax; the tax of the instalment itself is in `paytax`.
    db::Number tax{this, "tax", 13, 4};
    db::Text ctmname{this, "ctmname", 50};
    db::Text tp{this, "tp", 4}; // 合約 or 追加
} scheduled;

// The shape of the blank row follows from the table of the key column. A blank row has the id 0,
// by which `billPrint` recognises a number that isn't stored.
db::Row rowOrBlank(db::Database& database, const db::Column& key, const QString& code) {
    return database.find(key, code).value_or(db::Row(key.table()));
}

db::Row firstOrBlank(const db::Rows& rows, const db::Table& shape) {
    return rows.empty() ? db::Row(shape) : rows.front();
}

// Selected by project alone, so these are the receipts for all of its bills.
db::Rows receiptsOf(db::Database& database, const QString& project) {
    return database.rows(db::from(egcashin).where(egcashin.engeno == project));
}

/// With `decimals`, each receipt's figures are rounded before they are added.
report::Variables receivedSoFar(const db::Rows& receipts, int decimals = Decimal::maxScale) {
    Decimal cash, cheques, discount;
    for (const db::Row& receipt : receipts) {
        // With 0 decimals, two receipts of 10.4 add up to 20 and not to 21, so the sum agrees with
        // rounded figures listed one by one.
        cash += receipt[egcashin.cashpay].rounded(decimals);
        cheques += receipt[egcashin.checkpay].rounded(decimals);
        discount += receipt[egcashin.dispay].rounded(decimals);
    }
    // The total is made of the three sums above, so it matches them whatever the rounding.
    return {{"nCashpay", cash}, {"nCheckpay", cheques}, {"nDispay", discount}, {"nTotam", cash + cheques + discount}};
}

report::Variables billVariables(db::Database& database, const db::Row& bill, const db::Rows& receipts) {
    const db::Row bank = rowOrBlank(database, account.accno, bill[debt.accno]);
    const db::Row contract = rowOrBlank(database, cont1.engeno, bill[debt.engeno]);
    // The owner is reached through the contract, so a bill whose contract isn't found has a blank
    // one.
    const db::Row owner = rowOrBlank(database, ctm.ctmno, contract[cont1.ctmno]);
    report::Variables variables = receivedSoFar(receipts);
    // `nUnpay` reads `nTotam` back, so the received sums must already be among the variables. It
    // is the contract's total less everything received and allowed on the project, not the rest of
    // this bill.
    variables.insert({
        {"dTradedate", bill[debt.tradedate]},
        {"cEngeno", bill[debt.engeno]},
        {"nPrice", bill[debt.price]},
        {"cPayment", bill[debt.payment]},
        {"cSecno", bill[debt.secno]},
        {"cSename", bill[debt.sename]},
        {"cAccno", bill[debt.accno]},
        {"dExpdate", bill[debt.expdate]},
        {"cRem", bill[debt.rem]},
        {"cAccname", bank[account.accname]},
        {"cAccuser", bank[account.accuser]},
        {"cBkaccno", bank[account.bkaccno]},
        {"cBankno", bank[account.bankno]},
        {"cTel1", contract[cont1.tel1]},
        {"cContact", contract[cont1.contact]},
        {"cEngename", contract[cont1.engename]},
        {"cAddress", contract[cont1.address]},
        {"nAmount", contract[cont1.tamount]},
        {"nSaveamt", contract[cont1.saveamt]},
        {"nPreamount", contract[cont1.preamount]},
        {"cCtmno", contract[cont1.ctmno]},
        {"cCtmname", owner[ctm.ctmname]},
        {"cIdno", owner[ctm.idno]},
        {"nUnpay", contract[cont1.tamount] - variables.at("nTotam").number()},
    });
    return variables;
}

// `which` may test fields of cont1 as well as of citemip, since both are joined before it applies.
// `kind` is the label that each resulting row carries.
db::Rows instalments(db::Database& database, const db::Condition& which, const QString& kind) {
    db::Rows rows;
    for (const db::Row& joined : database.rows(db::from(citemip)
                                                   .leftJoin(cont1, db::same(cont1.engeno, citemip.engeno))
                                                   .leftJoin(paysec, db::same(paysec.payno, citemip.payno))
                                                   .where(which)
                                                   .orderBy({citemip.engeno}))) {
        rows.push_back(scheduled.rowOf(joined)
                           .set(scheduled.tax, joined[cont1.tax])
                           .set(scheduled.ctmname, database.lookUp(ctm.ctmname, ctm.ctmno, joined[citemip.ctmno]))
                           .set(scheduled.tp, kind));
    }
    return rows;
}

} // namespace

rt::ReportJob billPrint(db::Database& database, const QString& number, BillFormat format) {
    const db::Row bill = rowOrBlank(database, debt.debtno, number);
    const bool isStored = bill.id() != 0;
    // A bill that isn't stored has a blank project, so its receipts aren't looked up and the
    // received sums stay 0.
    const db::Rows receipts = isStored ? receiptsOf(database, bill[debt.engeno]) : db::Rows();
    rt::ReportJob job{.records = {bill}, .variables = billVariables(database, bill, receipts)};
    switch (format) {
    case BillFormat::Sheet:
        job.layout = "rpdebt2";
        job.shape = &debt;
        job.rows = isStored ? db::Rows{bill} : db::Rows();
        break;
    case BillFormat::WithReceipts:
        job.layout = "rpdebt";
        // The detail rows are the very receipts that the variables add up.
        job.rows = receipts;
        break;
    case BillFormat::WithLines:
        job.layout = "rpdebt4";
        // The lines must match the project as well as the number; a saved bill's lines carry the
        // project of its header.
        for (const db::Row& line :
             database.rows(db::from(debtitem).where(debtitem.debtno == number && debtitem.engeno == bill[debt.engeno])))
            job.rows.push_back(db::Row(printedLine).fill(line));
        break;
    }
    // Comes after the switch because `cPname` repeats the layout chosen there.
    job.variables.insert({{"cDebtno", number}, {"lnOpkey", static_cast<int>(format)}, {"cPname", job.layout}});
    return job;
}

rt::ReportJob mergedBills(db::Database& database, const QString& project, QDate date, const db::Span& phases) {
    // A blank first phase admits every phase.
    db::Condition which = debt.engeno == project && debt.secno >= phases.first;
    // A blank last phase leaves the range open at the end: from 03 with no last, 03, 04 and all
    // later ones are taken.
    if (!phases.last.isBlank())
        which &= debt.secno <= phases.last;
    // An invalid date stands for bills of any date.
    if (date.isValid())
        which &= debt.tradedate == date;

    rt::ReportJob job{.layout = "rpdebta", .shape = &merged};
    for (const db::Row& joined : database.rows(db::from(debt)
                                                   .leftJoin(cont1, db::same(cont1.engeno, debt.engeno))
                                                   .leftJoin(paysec, db::same(paysec.payno, debt.payno))
                                                   .where(which)
                                                   .orderBy({debt.debtno})))
        job.rows.push_back(merged.rowOf(joined).set(merged.conttax, joined[cont1.tax]));

    // All rows belong to one project and so share the contract's particulars; any of them would do
    // for these. The date and `ctmno` are the bill's own and come from the one with the lowest
    // number.
    const db::Row first = firstOrBlank(job.rows, merged);
    // Phases and date don't narrow the receipts: the sums are what the whole project has received,
    // rounded per receipt.
    job.variables = receivedSoFar(receiptsOf(database, project), rt::decimals().amount);
    job.variables.merge(merged.particularsOf(first));
    // `lnAmount` and `lnTax` are the contract's figures, not sums over the bills listed.
    job.variables.insert({{"lnAmount", first[merged.amount]},
                          {"lnTax", first[merged.conttax]},
                          {"lcCtmno", first[debt.ctmno]},
                          {"lcCtmname", database.lookUp(ctm.ctmname, ctm.ctmno, first[debt.ctmno])},
                          {"ldTradedate", first[debt.tradedate]},
                          {"lcEngeno", project},
                          {"lcBsecno", phases.first},
                          {"lcEsecno", phases.last}});
    return job;
}

rt::ReportJob paymentSchedule(db::Database& database, const QString& project, bool withAdditions) {
    rt::ReportJob job{.layout = "rpcont1ip", .shape = &scheduled};
    job.rows = instalments(database, citemip.engeno == project && cont1.contype != addedContract, "合約");
    // An addition is a contract with its own `engeno` that names the main one in `mengeno`, hence
    // the different condition. Without additions the list is empty and the query isn't run.
    const db::Rows added =
        withAdditions ? instalments(database, cont1.mengeno == project && cont1.contype == addedContract, "追加")
                      : db::Rows();
    // The contract's own instalments come first. Each group is sorted by project only within
    // itself, so the two must not be merged into one query.
    job.rows.insert(job.rows.end(), added.begin(), added.end());

    const db::Row first = firstOrBlank(job.rows, scheduled);
    // Taken from the additions alone, so `lnAmount2` and `lnTax2` come from a blank row when there
    // are none.
    const db::Row firstAdded = firstOrBlank(added, scheduled);
    job.variables = scheduled.particularsOf(first);
    job.variables.insert({{"lcEngeno", project},
                          {"lnChkbox", withAdditions ? 1 : 0},
                          {"lnAmount1", first[scheduled.amount]},
                          {"lnTax1", first[scheduled.tax]},
                          {"lnAmount2", firstAdded[scheduled.amount]},
                          {"lnTax2", firstAdded[scheduled.tax]},
                          {"lcCtmno", first[citemip.ctmno]},
                          {"lcCtmname", first[scheduled.ctmname]},
                          {"ldTradedate", first[citemip.tradedate]}});
    return job;
}

} // namespace billing
