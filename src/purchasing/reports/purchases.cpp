/*
 * Gathers the rows and variables of the purchase prints; the slip comes from the rows the caller
 * holds, the other reports from stored slips and lines. Each report fills rows of a table that
 * extends the purchase line and passes that table's address as the job's shape, which is why these
 * tables are constants of the whole file. The two period lists share their query, columns and
 * variables and differ in order and in how tax is shown. The item movements and the supplier's
 * statement are put together in memory, where the order of filtering, sorting and summing decides
 * the result.
 */
#include "purchasing/reports/purchases.h"

#include "data/eg/contract.h"
#include "data/st/customers.h"
#include "data/st/goods.h"
#include "data/st/sales.h"
#include "data/st/suppliers.h"
#include "purchasing/purchases.h"
#include "purchasing/settings.h"
#include "runtime/settings.h"
#include "runtime/texts.h"
#include "trading/slips.h"

namespace purchasing {

using namespace st;

// The extern declaration in the header gives this constant external linkage. Print jobs point to
// it, so it has to outlive them.
const WeighedLine weighedLine;

namespace {

// Taken when the caller gives a page length of 0 or less.
constexpr int standardPageLines = 10;

// Copies the line into a print row and then sets the two parts of ttradeqty, which the purchase
// line has no columns for.
db::Row weighed(const db::Row& line) {
    db::Row row(weighedLine);
    row.fill(line);
    const trading::Weighed split = trading::splitWeighed(line[ipitem.ttradeqty]);
    return row.set(weighedLine.Integer, split.catties).set(weighedLine.Decimal, split.taels);
}

/// The purchase lines of the period, with their slip and where asked the project and class of it.
db::Query linesOf(const LineCriteria& criteria) {
    // Date and supplier are tested on the line itself, project and class on its slip. Hence the
    // join to the slip below, even for a caller that wants nothing else of it.
    db::Condition which = db::within(ipitem.tradedate, criteria.dates) && db::within(ipitem.supno, criteria.suppliers);
    if (criteria.goods)
        which &= db::within(ipitem.goodno, *criteria.goods);
    which &= db::equalIfGiven(inp.engeno, criteria.project) && db::equalIfGiven(inp.tkindno, criteria.slipClass);
    return db::from(ipitem).leftJoin(inp, db::same(inp.tradeno, ipitem.tradeno)).where(which);
}

report::Variables criteriaOf(const LineCriteria& criteria) {
    report::Variables values{{"lcBdayno", criteria.dates.first},
                             {"lcEdayno", criteria.dates.last},
                             {"lcBsupno", criteria.suppliers.first.text().leftJustified(10)},
                             {"lcEsupno", criteria.suppliers.last.text().leftJustified(10)},
                             {"lcEngeno", criteria.project},
                             {"lcTkindno", criteria.slipClass}};
    // The item bounds are present only where a range was given; a layout without them gets no such
    // variables.
    if (criteria.goods) {
        values.emplace("lcBgoodno", criteria.goods->first);
        values.emplace("lcEgoodno", criteria.goods->last);
    }
    return values;
}

/// The slip's columns that the line reports add to the line.
struct SlipLine : db::Table {
    // The base columns come from the purchase line; those below hold what comes from the slip, the
    // supplier and the item. unit_a is the unit of the line and unit_b that of the item, so the
    // two can differ.
    SlipLine() : Table("dayia", {&ipitem}) {}
    db::Text supname{this, "supname", 40};
    db::Text goodname{this, "goodname", 40};
    db::Text unit_a{this, "unit_a", 4};
    db::Text unit_b{this, "unit_b", 4};
    db::Number tax{this, "tax", 10, 3};
    db::Text engeno{this, "engeno", 10};
    db::Text tkindno{this, "tkindno", 20};
};
const SlipLine slipLine;

/// The lines in that order, each with its slip's tax, project and class, its supplier's name and its item's name and
/// unit.
db::Rows slipLines(db::Database& database, const LineCriteria& criteria, const db::Order& order) {
    // Left joins keep a line whose supplier or item is not found; its name columns are then blank.
    const db::Query query = linesOf(criteria)
                                .leftJoin(sup, db::same(sup.supno, ipitem.supno))
                                .leftJoin(goods, db::same(goods.goodno, ipitem.goodno))
                                .orderBy(order);
    db::Rows rows;
    for (const db::Row& joined : database.rows(query)) {
        rows.emplace_back(slipLine)
            .fill(joined)
            .set(slipLine.tax, joined[inp.tax])
            .set(slipLine.engeno, joined[inp.engeno])
            .set(slipLine.tkindno, joined[inp.tkindno])
            .set(slipLine.supname, joined[sup.supname])
            .set(slipLine.goodname, joined[goods.goodname])
            .set(slipLine.unit_a, joined[ipitem.unit])
            .set(slipLine.unit_b, joined[goods.unit]);
    }
    return rows;
}

/// A row of the goods movements: a purchase line's fields, the slip's warehouse, and who was on the other side.
struct Movement : db::Table {
    // The report also reuses the line's goodno for the kind of movement (進貨, 銷貨 or 上期庫存), since
    // the item is the same for the whole report and is passed as a variable.
    Movement() : Table("gio", {&ipitem}) {}
    db::Text stno{this, "stno", 10};
    db::Text remark{this, "remark", 50};
    db::Text supname{this, "supname", 40};
    db::Number balance{this, "balance", 14, 4}; ///< what is left after this row, from the first row on
};
const Movement movement;

/// A statement line: the purchase line, its slip's money and the split weighed quantity.
struct StatementLine : db::Table {
    StatementLine() : Table("supde", {&ipitem}) {}
    db::Text clsmark{this, "clsmark", 1};
    db::Text monthsec{this, "monthsec", 10};
    db::Number tax{this, "tax", 10, 3};
    db::Number taxmark{this, "taxmark", 1};
    db::Number tamount{this, "tamount", 14, 4};
    db::Number moneypay{this, "moneypay", 14, 4};
    db::Number discount{this, "discount", 14, 4};
    db::Number Integer{this, "Integer", 14, 4};
    db::Number Decimal{this, "Decimal", 14, 4};
};
const StatementLine statementLine;

} // namespace

// The order of the tests matters: weighing wins over slipLayout. A slipLayout other than 0 or 1
// gives the 300 form.
QString purchaseSlipLayout() {
    if (weighing.is('1'))
        return "rpinpfmtc";
    if (slipLayout.is('0'))
        return "rpinpfmt2";
    if (slipLayout.is('1'))
        return "rpinpfmta5";
    return "rpinpfmt300";
}

rt::ReportJob purchaseSlipPrint(db::Database& database, const db::Row& header, const db::Rows& lines, int pageLines) {
    // A supplier that is not found prints as blank name, telephone and fax instead of stopping the
    // print.
    const db::Row supplier = database.find(sup.supno, header[inp.supno]).value_or(db::Row(sup));
    db::Rows rows;
    rows.reserve(lines.size());
    for (const db::Row& line : lines)
        rows.push_back(weighed(line));
    // With 10 lines to a page, a slip of 12 lines becomes 20 rows, so that the last page is filled
    // too.
    trading::padToPage(rows, ipitem.goodno, pageLines > 0 ? pageLines : standardPageLines);
    // An amount of 1000 with a tax of 50 gives 1050, the figure handed to rt::capprice.
    const Decimal total = header[inp.amount] + header[inp.tax];
    return {.layout = purchaseSlipLayout(),
            .rows = std::move(rows),
            .records = {header},
            .variables = {{"cIIsod", QString()},
                          {"cIIsos", QString()},
                          {"cCurtype", header[inp.curtype]},
                          {"cTradeno", header[inp.tradeno]},
                          {"cSupno", header[inp.supno]},
                          {"dTradedate", header[inp.tradedate]},
                          {"cSupname", supplier[sup.supname]},
                          {"cTel", supplier[sup.tel1]},
                          {"cFax", supplier[sup.fax1]},
                          {"cPayment", header[inp.payment]},
                          {"cRecpno", header[inp.recpno]},
                          {"cAddresss", header[inp.addresss]},
                          {"cStno", header[inp.stno]},
                          {"nAmount", header[inp.amount]},
                          {"nTax", header[inp.tax]},
                          {"cCapprice", rt::capprice(total)},
                          {"cMonthsec", header[inp.monthsec]},
                          {"cSendtype", header[inp.sendtype]},
                          {"cRemark", header[inp.remark]}},
            .shape = &weighedLine};
}

rt::ReportJob purchaseLinesByDate(db::Database& database, const LineCriteria& criteria) {
    // Sorting by date and number puts a slip's lines next to each other, which the loop below
    // relies on.
    db::Rows rows = slipLines(database, criteria, {ipitem.tradedate, ipitem.tradeno, ipitem.line_no});
    // A slip's tax counts once: on its last line.
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        // Compares each row with the one after it, so a slip of three lines taxed 50 shows 0, 0
        // and 50, and the column adds up to 50. The loop's bound is written i + 1 < size because
        // size - 1 would wrap around on an empty list.
        if (rows[i][ipitem.tradeno] == rows[i + 1][ipitem.tradeno])
            rows[i].set(slipLine.tax, 0);
    }
    return {.layout = "rpdayia", .rows = std::move(rows), .variables = criteriaOf(criteria), .shape = &slipLine};
}

rt::ReportJob purchaseLinesByGoods(db::Database& database, const LineCriteria& criteria) {
    // Sorted by item, a slip's lines are scattered, so the tax is left on each of them. A slip of
    // three lines taxed 50 shows 50 three times, and the column cannot be summed as in the list by
    // date.
    db::Rows rows = slipLines(database, criteria, {ipitem.goodno, ipitem.tradedate, ipitem.supno, ipitem.tradeno});
    return {.layout = "rpdayig", .rows = std::move(rows), .variables = criteriaOf(criteria), .shape = &slipLine};
}

// Works in five steps that depend on each other: sort purchases and sales into earlier and
// in-period ones, add the opening row, keep the chosen warehouse, sort, and run the balance.
rt::ReportJob goodsMovements(db::Database& database, const QString& goodno, const db::Span& dates,
                             const QString& warehouse) {
    db::Rows rows;
    const QDate first = dates.first.date();
    // Read without a date condition, because the lines before the period are needed for the
    // opening quantity. The period is applied in memory below.
    const db::Rows bought = database.rows(db::from(ipitem)
                                              .leftJoin(inp, db::same(inp.tradeno, ipitem.tradeno))
                                              .leftJoin(sup, db::same(sup.supno, ipitem.supno))
                                              .where(ipitem.goodno == goodno));
    const db::Rows sold = database.rows(db::from(opitem)
                                            .leftJoin(outp, db::same(outp.tradeno, opitem.tradeno))
                                            .leftJoin(ctm, db::same(ctm.ctmno, opitem.ctmno))
                                            .where(opitem.goodno == goodno));
    const db::Condition inPeriod = db::within(ipitem.tradedate, dates);
    const db::Condition soldInPeriod = db::within(opitem.tradedate, dates);
    Decimal opening;
    bool earlier = false;
    for (const db::Row& line : bought) {
        // Without a valid first date nothing counts as earlier, and there is no opening row.
        if (first.isValid() && line[ipitem.tradedate] < first) {
            opening += line[ipitem.tradeqty];
            // Kept apart from the quantity, so that the opening row appears even when it is 0: 10
            // bought and 10 sold before the period still give a row.
            earlier = true;
            continue;
        }
        if (!inPeriod.matches(line))
            continue;
        // fill brings the line's item number with it, so the kind of movement has to be set after
        // it.
        rows.emplace_back(movement)
            .fill(line)
            .set(ipitem.goodno, "進貨")
            .set(movement.stno, line[inp.stno])
            .set(movement.remark, line[sup.supname])
            .set(movement.supname, line[sup.supname]);
    }
    for (const db::Row& line : sold) {
        if (first.isValid() && line[opitem.tradedate] < first) {
            opening -= line[opitem.tradeqty];
            earlier = true;
            continue;
        }
        if (!soldInPeriod.matches(line))
            continue;
        db::Row& row = rows.emplace_back(movement);
        // A sales line belongs to another table, so its values are carried over by column name.
        // The settings below must follow, as they replace what was copied.
        row.copyByName(line);
        // The quantity is negated, so that the balance can add up all rows alike.
        row.set(ipitem.supno, QString())
            .set(ipitem.goodno, "銷貨")
            .set(ipitem.tradeqty, -line[opitem.tradeqty])
            .set(movement.stno, line[outp.stno])
            .set(movement.remark, line[ctm.ctmname]);
    }
    if (earlier) {
        // Dated the day before the period: for a period from 1 May, 30 April. All other rows lie
        // within the period, so this one sorts first.
        rows.emplace_back(movement)
            .set(ipitem.goodno, "上期庫存")
            .set(ipitem.tradedate, first.addDays(-1))
            .set(ipitem.tradeqty, opening);
    }
    if (!warehouse.trimmed().isEmpty()) {
        // Brought to the form that the column stores, so that the texts compare equal. The opening
        // row has no warehouse and falls out here; the balance then starts from nothing and
        // follows the chosen warehouse alone.
        const QString wanted = movement.stno.fitted(warehouse).text();
        std::erase_if(rows, [&](const db::Row& row) { return row[movement.stno] != wanted; });
    }
    // On one date the opening comes first, then purchases, then sales, as their texts sort.
    std::ranges::stable_sort(rows, [](const db::Row& a, const db::Row& b) {
        if (a[ipitem.tradedate] != b[ipitem.tradedate])
            return a[ipitem.tradedate] < b[ipitem.tradedate];
        // The order rests on the UTF-8 bytes of the labels: 上 starts with E4, 進 with E9 80 and 銷
        // with E9 8A. Rewording a label can change the order of the rows within a day.
        return a[ipitem.goodno].toUtf8() < b[ipitem.goodno].toUtf8();
    });
    // Has to come after the filter and the sort, since each balance depends on the rows above it.
    // An opening of 20, a purchase of 5 and a sale of 8 give 20, 25 and 17.
    Decimal left;
    for (db::Row& row : rows)
        row.set(movement.balance, left += row[ipitem.tradeqty]);
    const QString name = database.lookUp(goods.goodname, goods.goodno, goodno);
    return {.layout = "rpgio",
            .rows = std::move(rows),
            .variables = {{"lcGoodno", goodno.leftJustified(20)},
                          {"lcGoodname", name.left(20)},
                          {"xBeginno", dates.first},
                          {"xEndno", dates.last},
                          {"lcStockno", warehouse}},
            .shape = &movement};
}

// Makes one pass over the supplier's slips to sum what is open and collect the month's open slips,
// then a second query for the lines of those slips. The span of suppliers only fills two
// variables; it selects nothing here.
rt::ReportJob supplierStatement(db::Database& database, const db::Row& supplier, const QString& month,
                                const db::Span& suppliers) {
    const int amountDecimals = rt::decimals().amount;
    const QString code = supplier[sup.supno];
    // Fitted to the column, because the months are compared as text below, for order as well as
    // for equality.
    const QString wanted = inp.monthsec.fitted(month).text();
    const db::Rows slips = database.rows(db::from(inp).where(inp.supno == code).orderBy({inp.tradeno}));
    Decimal carried, owed;
    std::vector<Value> unpaid;
    for (const db::Row& slip : slips) {
        const Decimal balance = trading::balance(slip, purchaseSlip);
        // A settled slip adds nothing to either sum, and its lines are not listed.
        if (balance.isZero())
            continue;
        // Converted slip by slip at the slip's own rate, since slips in different currencies could
        // not be added up otherwise.
        const Decimal home = trading::inHomeCurrency(balance, slip[inp.exrate], amountDecimals);
        // Earlier months go into the carried sum and the wanted month into the owed one. A slip of
        // a later month goes into neither.
        if (slip[inp.monthsec] < wanted) {
            carried += home;
        } else if (slip[inp.monthsec] == wanted) {
            owed += home;
            unpaid.emplace_back(slip[inp.tradeno]);
        }
    }
    db::Rows rows;
    // Earlier slips whose balances cancel out leave no row.
    if (!carried.isZero())
        rows.emplace_back(statementLine)
            .set(ipitem.tradeno, "上期未付")
            .set(statementLine.tamount, carried)
            .set(statementLine.clsmark, "u");
    // Skipped when no slip of the month is open, so the query is never given an empty list of
    // numbers.
    if (!unpaid.empty()) {
        db::Rows lines;
        for (const db::Row& joined : database.rows(db::from(ipitem)
                                                       .leftJoin(inp, db::same(inp.tradeno, ipitem.tradeno))
                                                       .where(ipitem.supno == code && db::oneOf(ipitem.tradeno, unpaid))
                                                       .orderBy({ipitem.tradeno, ipitem.line_no}))) {
            const trading::Weighed split = trading::splitWeighed(joined[ipitem.ttradeqty]);
            // The slip's tax, total, payment and discount are repeated on each of its lines: a
            // slip of three lines carries its tamount three times.
            lines.emplace_back(statementLine)
                .fill(joined)
                .set(statementLine.clsmark, joined[inp.clsmark])
                .set(statementLine.monthsec, joined[inp.monthsec])
                .set(statementLine.tax, joined[inp.tax])
                .set(statementLine.taxmark, joined[inp.taxmark])
                .set(statementLine.tamount, joined[inp.tamount])
                .set(statementLine.moneypay, joined[inp.moneypay])
                .set(statementLine.discount, joined[inp.discount])
                .set(statementLine.Integer, split.catties)
                .set(statementLine.Decimal, split.taels);
        }
        // By the date as it is shown, then the number; a slip's lines keep their order.
        std::ranges::stable_sort(lines, [](const db::Row& a, const db::Row& b) {
            const QString da = rt::showDate(a[ipitem.tradedate]), db = rt::showDate(b[ipitem.tradedate]);
            // Two lines of one slip compare as equal, so the stable sort leaves them in the line
            // order of the query.
            return da != db ? da < db : a[ipitem.tradeno] < b[ipitem.tradeno];
        });
        // Sorted apart and appended afterwards, so that the row carried forward stays on top.
        rows.insert(rows.end(), lines.begin(), lines.end());
    }
    return {.layout = "rpsupde",
            .rows = std::move(rows),
            .variables = {{"lcSupno", code},
                          {"lcSupname", supplier[sup.supname]},
                          {"lcTel", supplier[sup.tel1]},
                          {"lcFax", supplier[sup.fax1]},
                          {"lcAddresss", supplier[sup.addresss]},
                          {"lcMonthsec", month},
                          {"lxBeginno", suppliers.first.text().leftJustified(10)},
                          {"lxEndno", suppliers.last.text().leftJustified(10)},
                          {"lnPredebt", carried},
                          {"lnPredent", owed}},
            .shape = &statementLine};
}

} // namespace purchasing
