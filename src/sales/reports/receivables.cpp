/*
 * Turns stored sales, receipts and customers into report jobs: rows, a layout name and the
 * variables the layout prints. The statement, the statistics and the receipt list copy what they
 * read into record shapes declared here, each a stored table's fields plus some extras, while the
 * print of one receipt is handed to the general write-off print. Sums over several sales are
 * converted at each sale's own rate before they are added. The statement repeats a sale's totals
 * on each of its item lines, and `totalsOnLastRows` can thin these out afterwards.
 */
#include "sales/reports/receivables.h"

#include "data/st/customers.h"
#include "data/st/sales.h"
#include "runtime/settings.h"
#include "runtime/workstation.h"
#include "sales/receipts.h"
#include "sales/sales.h"
#include "trading/slips.h"
#include "trading/writeoffs.h"

namespace sales {
namespace {

using namespace st;

// An item line of a sale together with values of the sale it belongs to, so that one row carries
// all the layout needs.
const struct StatementLine : db::Table {
    StatementLine() : Table("statementline", {&opitem}) {}
    db::Text clsmark{this, "clsmark", 1};
    db::Text monthsec{this, "monthsec", 10};
    db::Number tax{this, "tax", 10, 3};
    db::Number taxmark{this, "taxmark", 1};
    db::Number tamount{this, "tamount", 14, 3};
    db::Number paymark{this, "paymark", 1};
    db::Number moneypay{this, "moneypay", 14, 3};
    db::Number discount{this, "discount", 14, 3};
    db::Number amount{this, "amount", 14, 3};
    db::Number iamount{this, "iamount", 14, 3};
    db::Text salesno{this, "salesno", 10};
    // Holds the catties of a weighed quantity, and the next field its taels, as `splitWeighed`
    // separates them.
    db::Number integer{this, "Integer", 14, 4};
    db::Number decimal{this, "Decimal", 14, 4};
} statementLine;

// A sale with its customer's payment kind, which the sale's own table does not supply to this
// report.
const struct UnpaidSale : db::Table {
    UnpaidSale() : Table("unpaidsale", {&outp}) {}
    db::Text paytrem{this, "paytrem", 20};
} unpaidSale;

const struct ListedReceipt : db::Table {
    ListedReceipt() : Table("listedreceipt", {&cashin}) {}
    db::Text ctmname{this, "ctmname", 50};
} listedReceipt;

constexpr int taxPercent = 5;

// Converts with the rate stored on the sale, so that sales in different currencies can be added
// up.
Decimal atRate(Decimal amount, const db::Row& slip) {
    return trading::inHomeCurrency(amount, slip[outp.exrate], rt::decimals().amount);
}

} // namespace

// The order by customer puts equal codes side by side, so comparing with the last code kept is
// enough to list each customer once. Settled sales count too.
QStringList customersWithSales(db::Database& database, const db::Span& customers) {
    QStringList codes;
    for (const db::Row& sale :
         database.rows(db::from(outp).where(db::within(outp.ctmno, customers)).orderBy({outp.ctmno}))) {
        if (codes.isEmpty() || codes.last() != sale[outp.ctmno])
            codes << sale[outp.ctmno];
    }
    return codes;
}

// Keeps a sale's totals on its last row, so that summing a column counts them once. For rows of
// sales A, A, B the first A is set to zero while the second A and B keep theirs. Rows of one sale
// must be adjacent.
void totalsOnLastRows(rt::ReportJob& statement) {
    db::Rows& rows = statement.rows;
    // Written as `i + 1 < size` because `size - 1` would wrap around for an empty list.
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        if (rows[i][opitem.tradeno] != rows[i + 1][opitem.tradeno])
            continue;
        rows[i].set(statementLine.tax, 0).set(statementLine.tamount, 0);
        rows[i].set(statementLine.moneypay, 0).set(statementLine.discount, 0);
    }
}

Decimal includedTax(Decimal total) {
    // The tax is what remains after the net amount is rounded, so net and tax add up to the total
    // again. A total of 105 gives 105 * 100 / 105 = 100 net and 5 tax.
    return total - (total * 100 / (100 + taxPercent)).rounded();
}

// One pass over the customer's sales gathers the sums and picks out the unpaid sales of the month;
// a second pass turns those into item lines. Without any row there is no statement.
std::optional<rt::ReportJob> customerStatement(db::Database& database, const QString& customer, const QString& month,
                                               bool withoutCarried) {
    const int decimals = rt::decimals().amount;
    Decimal carried, carried2, current, current2, amount, tax, paid;
    db::Rows open;
    for (const db::Row& slip : database.rows(db::from(outp).where(outp.ctmno == customer).orderBy({outp.tradeno}))) {
        const Decimal balance = trading::balance(slip, saleSlip);
        const Decimal settled = slip[outp.moneypay] + slip[outp.discount];
        // Months are compared as text, so they must be written in a form whose text order is their
        // order in time. Sales of later months enter neither this sum nor those below.
        if (slip[outp.monthsec] < month && !balance.isZero()) {
            carried += atRate(balance, slip);
            // Runs beside `carried` but starts from the sale's `amount` field instead of its
            // balance.
            carried2 += atRate(slip[outp.amount] - settled, slip);
        }
        if (slip[outp.monthsec] != month)
            continue;
        // Only unpaid sales are listed line by line; paid ones of the month still count in the
        // three totals below.
        if (!balance.isZero()) {
            current += atRate(balance, slip);
            current2 += atRate(slip[outp.amount] - settled, slip);
            open.push_back(slip);
        }
        // A sale without item lines is left out of amount, tax and paid, though its balance has by
        // now been added to `current`.
        if (!database.exists(db::from(opitem).where(opitem.tradeno == slip[outp.tradeno])))
            continue;
        Decimal net = slip[outp.amount];
        Decimal itsTax = slip[outp.tax];
        // With mark 2 the tax is contained in the total, so it is taken out of it: a `tamount` of
        // 105 becomes 100 net and 5 tax. Otherwise the stored amount and tax are used as they are.
        if (slip[outp.taxmark] == 2) {
            itsTax = includedTax(slip[outp.tamount]);
            net = slip[outp.tamount] - itsTax;
        }
        amount += atRate(net, slip);
        tax += atRate(itsTax, slip);
        paid += atRate(settled, slip);
    }
    // Zero also suppresses the opening row below, which may leave the statement without any row.
    if (withoutCarried)
        carried = 0;

    db::Rows rows;
    // The balance brought forward takes a row of its own, with a label where other rows have the
    // sale's number. No sale bears that label, so `totalsOnLastRows` leaves its total in place.
    if (!carried.isZero())
        rows.push_back(db::Row(statementLine)
                           .set(opitem.tradeno, "上期未收")
                           .set(statementLine.tamount, carried)
                           .set(statementLine.clsmark, "u"));
    // The sales were read by number; they now go by the date text as shown, then by number. Lines
    // are fetched sale by sale afterwards, which keeps those of one sale together.
    std::ranges::stable_sort(open, {}, [](const db::Row& slip) {
        return std::pair<QString, QString>(rt::showDate(slip[outp.tradedate]), slip[outp.tradeno]);
    });
    for (const db::Row& slip : open) {
        const db::Query lines =
            db::from(opitem).where(opitem.tradeno == slip[outp.tradeno] && opitem.ctmno == customer);
        for (const db::Row& line : database.rows(lines)) {
            const trading::Weighed weighed = trading::splitWeighed(line[opitem.ttradeqty]);
            // `fill` brings in the item's fields first, then the sale's values are laid over them.
            // These are copied as stored, not converted like the sums above. `iamount` is worked
            // out per line: 12.4 times 3 is 37.2, or 37 with no decimals.
            rows.emplace_back(statementLine)
                .fill(line)
                .set(statementLine.clsmark, slip[outp.clsmark])
                .set(statementLine.monthsec, slip[outp.monthsec])
                .set(statementLine.tax, slip[outp.tax])
                .set(statementLine.taxmark, slip[outp.taxmark])
                .set(statementLine.tamount, slip[outp.tamount])
                .set(statementLine.moneypay, slip[outp.moneypay])
                .set(statementLine.discount, slip[outp.discount])
                .set(statementLine.amount, slip[outp.amount])
                .set(statementLine.iamount, (line[opitem.saleprice] * line[opitem.tradeqty]).rounded(decimals))
                .set(statementLine.salesno, slip[outp.salesno])
                .set(statementLine.integer, weighed.catties)
                .set(statementLine.decimal, weighed.taels);
        }
    }
    // Also reached when the sales of the month are all paid and nothing is carried, even though
    // the totals are not zero.
    if (rows.empty())
        return std::nullopt;
    const std::optional<db::Row> known = database.find(ctm.ctmno, customer);
    // A customer without a record gets a blank one, so the heading prints empty instead of the
    // statement failing.
    const db::Row record = known.value_or(db::Row(ctm));
    return rt::ReportJob{.layout = "rpctmdel",
                         .rows = std::move(rows),
                         .variables = {{"lcCtmno", customer},
                                       {"lcCtmname", record[ctm.ctmname]},
                                       {"lcTel", record[ctm.tel1]},
                                       {"lcFax", record[ctm.fax1]},
                                       {"lcAddresss", record[ctm.addresss]},
                                       {"lcAddressc", record[ctm.addressc]},
                                       {"lcCtmrem", record[ctm.rem]},
                                       {"lcIdno", record[ctm.idno]},
                                       {"lnDebtday", record[ctm.debtday]},
                                       {"lcMonthsec", month.leftJustified(10)},
                                       {"lnPredebt", carried},
                                       {"lnPredebt2", carried2},
                                       {"lnPredent", current},
                                       {"lnPredent2", current2},
                                       {"lnAmount", amount},
                                       {"lnTax", tax},
                                       {"lnTotpay", paid}},
                         .shape = &statementLine};
}

rt::ReportJob receivableStatistics(db::Database& database, const db::Span& months, const db::Span& customers,
                                   const QString& paymentKind) {
    // The same code at both ends means a single customer, which selects the sort order, the layout
    // and the extra name variable below.
    const bool one = customers.first.text().trimmed() == customers.last.text().trimmed();
    // The left join keeps sales whose customer has no record. Several customers are grouped within
    // the month; for a single one the date takes that place.
    const db::Query query = db::from(outp)
                                .leftJoin(ctm, db::same(ctm.ctmno, outp.ctmno))
                                .where(db::within(outp.monthsec, months) && db::within(outp.ctmno, customers))
                                .orderBy(one ? db::Order{outp.monthsec, outp.tradedate, outp.tradeno}
                                             : db::Order{outp.monthsec, outp.ctmno, outp.tradeno});
    const QString kind = paymentKind.trimmed();
    db::Rows rows;
    for (const db::Row& joined : database.rows(query)) {
        // Tests for zero and not for a positive balance, so a sale with a negative balance stays
        // in the list.
        if (trading::balance(joined, saleSlip).isZero())
            continue;
        // A sale whose customer has no record has no kind, and matches none.
        const bool known = !joined.value(ctm.ctmno).isBlank();
        // With no kind asked for, sales of unknown customers are listed as well.
        if (!kind.isEmpty() && (!known || joined[ctm.paytrem].trimmed() != kind))
            continue;
        // The receipt number is overwritten with ten blanks, so the stored one does not reach the
        // report. The reference holds only until the next row is added, which may move the rows.
        db::Row& row = rows.emplace_back(unpaidSale).fill(joined).set(outp.recpno, QString(10, ' '));
        if (known)
            row.set(unpaidSale.paytrem, joined[ctm.paytrem]);
    }
    report::Variables variables{{"lcBmonth", months.first.text().leftJustified(10)},
                                {"lcEmonth", months.last.text().leftJustified(10)},
                                {"xBeginno", customers.first.text().leftJustified(10)},
                                {"xEndno", customers.last.text().leftJustified(10)},
                                {"lcPaytrem", paymentKind}};
    // Looked up for a single customer alone; the variable is absent from the other layout.
    if (one)
        variables["lcCtmname"] = database.lookUp(ctm.ctmname, ctm.ctmno, customers.first).trimmed();
    // Returned even when no sale qualifies, then with an empty list of rows, unlike the statement.
    return {.layout = one ? "rptctmde3" : "rptctmde2",
            .rows = std::move(rows),
            .variables = std::move(variables),
            .shape = &unpaidSale};
}

rt::ReportJob receiptPrint(db::Database& database, const QString& cashino) {
    // Padded to ten characters, and used in that form for both the header and its lines.
    const QString number = cashino.leftJustified(10);
    const std::optional<db::Row> receipt = database.find(cashin.cashino, number);
    // An unknown number still gives a print, with a header that is blank except for that number.
    const db::Row header = receipt.value_or(db::Row(cashin).set(cashin.cashino, number));
    std::vector<trading::PrintedLine> lines;
    // The sale is looked up for each line and may be absent; the line then keeps its own number
    // and amounts with an empty slip.
    for (const db::Row& line : database.rows(db::from(cashtra).where(cashtra.cashino == number)))
        lines.push_back({.tradeno = line[cashtra.tradeno],
                         .slip = database.find(outp.tradeno, line[cashtra.tradeno]),
                         .discount = line[cashtra.tdis],
                         .paid = line[cashtra.tpay]});
    return trading::writeOffPrint(receipts(), "rpcashin", "銷貨", header,
                                  {"cCtmno", "cCtmname", database.lookUp(ctm.ctmname, ctm.ctmno, header[cashin.ctmno])},
                                  lines);
}

// Both listings hold the same rows and differ in the layout and in `lnPtype`. Rows are ordered by
// date alone, so nothing here fixes the order within one day.
rt::ReportJob receiptList(db::Database& database, const db::Span& dates, const db::Span& customers,
                          ReceiptListing listing) {
    const db::Query query = db::from(cashin)
                                .leftJoin(ctm, db::same(ctm.ctmno, cashin.ctmno))
                                .where(db::within(cashin.datadate, dates) && db::within(cashin.ctmno, customers))
                                .orderBy({cashin.datadate});
    db::Rows rows;
    // The name is copied over by hand because it comes from the customer's table and not from the
    // receipt.
    for (const db::Row& joined : database.rows(query))
        rows.emplace_back(listedReceipt).fill(joined).set(listedReceipt.ctmname, joined[ctm.ctmname]);
    return {.layout = listing == ReceiptListing::Plain ? "rpdaycist" : "rpdaycck",
            .rows = std::move(rows),
            .variables = {{"lcBctmno", customers.first.text().leftJustified(10)},
                          {"lcEctmno", customers.last.text().leftJustified(10)},
                          {"lcBdayno", dates.first},
                          {"lcEdayno", dates.last},
                          {"lnPtype", static_cast<int>(listing)}},
            .shape = &listedReceipt};
}

} // namespace sales
