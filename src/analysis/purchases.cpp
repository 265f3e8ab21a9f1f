/*
 * Builds three reports from purchase lines (`ipitem`) joined to their slips (`inp`), which supply
 * the project and the category. `costLinesByCategory` passes the selected lines on in query order.
 * `contractPurchaseStatus` folds sorted contract materials into one row per project and goods,
 * then queries the purchases for each of those rows. `purchasesAroundPeriod` collects goods from
 * contract and purchases in a map, sums them separately and completes the rows at the end. Each
 * job refers to one of the constant tables below as its row shape.
 */
#include "analysis/purchases.h"

#include "analysis/bounds.h"
#include "data/eg/contract.h"
#include "data/st/purchases.h"
#include "data/st/suppliers.h"
#include "platform/core/big5.h"
#include "runtime/settings.h"

namespace analysis {
namespace {

using eg::citem;
using eg::citemi;
using st::inp;
using st::ipitem;

// A purchase line extended by two fields that are taken from the joined slip, not from the line
// itself.
const struct CategoryLine : db::Table {
    CategoryLine() : Table("pdaytkcost", {&ipitem}) {}
    db::Text engeno{this, "engeno", 10};   // the slip's project
    db::Text tkindno{this, "tkindno", 20}; // the slip's category
} categoryLine;

// Filled in two passes: the contract's side while the materials are grouped, the purchase side and
// the numbering afterwards.
const struct PurchaseStatus : db::Table {
    PurchaseStatus() : Table("pgconi") {}
    db::Text engeno{this, "engeno", 10};
    db::Number line_no{this, "line_no", 5, 1}; // 1, 2, 3 in the report
    db::Text goodno{this, "goodno", 20};
    db::Text goodname{this, "goodname", 40}; // of the group's first material
    db::Text unit{this, "unit", 4};
    db::Number tradeqty{this, "tradeqty", 13, 4}; // the contract's quantity
    db::Text etname{this, "etname", 24};          // of the first material's work line, as the two below
    db::Text ekname{this, "ekname", 24};
    db::Text edname{this, "edname", 120};
    db::Text supname{this, "supname", 20};     // of the last purchase in slip-number order
    db::Number inpqty{this, "inpqty", 9, 4};   // bought
    db::Number unqty{this, "unqty", 9, 4};     // still to buy; negative when more was bought
    db::Number persent{this, "persent", 9, 4}; // bought in percent of the contract's quantity; 0 for none
} purchaseStatus;

const struct PeriodPurchases : db::Table {
    PeriodPurchases() : Table("ptegio") {}
    db::Text goodno{this, "goodno", 20};
    db::Text goodname{this, "goodname", 40}; // of the first contract material; blank for goods only bought
    db::Text unit{this, "unit", 4};
    db::Number line_no{this, "line_no", 5};
    db::Number qty1{this, "qty1", 14, 3}; // bought before the period
    db::Number qty2{this, "qty2", 14, 3}; // bought within it
    db::Number tqty{this, "tqty", 14, 3};
    db::Number amt1{this, "amt1", 14, 3};
    db::Number amt2{this, "amt2", 14, 3};
    db::Number tamt{this, "tamt", 14, 3};
    db::Number saleprice{this, "saleprice", 14, 3}; // average unit price
} periodPurchases;

// Reads both bounds as text, so it suits code ranges and not dates; a bound of blanks only becomes
// empty.
db::Span stripped(const db::Span& span) {
    return {span.first.text().trimmed(), span.last.text().trimmed()};
}

/// The first `width` bytes of the code lie within the bounds: with a bound of that width, a longer code that begins
/// with it is equal to it.
db::Condition leadingWithin(const db::Column& column, const db::Span& span, int width) {
    const QString last = span.last.text();
    // A missing or shorter end bound gets the plain range test. The width is counted in Big5
    // bytes, where a Chinese character takes two.
    if (last.isEmpty() || big5::width(last) < width)
        return db::within(column, span);
    // With width 10 and end bound "ABCDE12345", the code "ABCDE1234567" sorts after the bound but
    // begins with it, so the second test admits it. The start needs no such test, because a longer
    // code that begins with the start bound already sorts after it.
    return (span.first.isBlank() ? db::Condition() : column >= span.first) &&
           (column <= last || db::begins(column, last));
}

} // namespace

rt::ReportJob costLinesByCategory(db::Database& database, const CostLinesWanted& wanted) {
    // The period is tested on the line's own date, while project, customer and category are tested
    // on the slip.
    const db::Query lines =
        db::from(ipitem)
            .join(inp, db::same(inp.tradeno, ipitem.tradeno))
            .where(openWithin(ipitem.tradedate, wanted.dates) && prefixWithin(inp.engeno, stripped(wanted.projects)) &&
                   prefixWithin(inp.ctmno, stripped(wanted.customers)) &&
                   prefixWithin(inp.tkindno, stripped(wanted.categories)))
            .orderBy({inp.engeno, inp.tkindno, ipitem.supno, ipitem.tradedate});
    // The variables carry the bounds as they were entered; only the query uses the stripped ones.
    rt::ReportJob job{.layout = "rpdaytkcost",
                      .variables = {{"ldBdate", wanted.dates.first},
                                    {"ldEdate", wanted.dates.last},
                                    {"lcBengeno", wanted.projects.first},
                                    {"lcEengeno", wanted.projects.last},
                                    {"lcBctmno", wanted.customers.first},
                                    {"lcEctmno", wanted.customers.last},
                                    {"lcBtkindno", wanted.categories.first},
                                    {"lcEtkindno", wanted.categories.last}},
                      .shape = &categoryLine};
    for (const db::Row& line : database.rows(lines))
        job.rows.push_back(db::Row(categoryLine)
                               .fill(line)
                               .set(categoryLine.engeno, line[inp.engeno])
                               .set(categoryLine.tkindno, line[inp.tkindno]));
    return job;
}

rt::ReportJob contractPurchaseStatus(db::Database& database, const PurchaseStatusWanted& wanted) {
    // Project and `pkno` together identify the work line, so both are needed in the join. The
    // order by project and goods is essential: the loop below compares a material only with the
    // last row, and unsorted input would split a group into several rows.
    const db::Query materials =
        db::from(citemi)
            .join(citem, db::same(citem.engeno, citemi.engeno) && db::same(citem.pkno, citemi.pkno))
            .where(db::within(citemi.engeno, wanted.projects) && db::within(citem.tradedate, wanted.dates) &&
                   leadingWithin(citemi.goodno, wanted.goods, 10) && db::containsIfGiven(citem.etname, wanted.type) &&
                   db::containsIfGiven(citem.ekname, wanted.majorItem) &&
                   db::containsIfGiven(citem.edname, wanted.detail))
            .orderBy({citemi.engeno, citemi.goodno});

    rt::ReportJob job{.layout = "rpgconi",
                      .variables = {{"ldBdate", wanted.dates.first},
                                    {"ldEdate", wanted.dates.last},
                                    {"lcBengeno", wanted.projects.first},
                                    {"lcEengeno", wanted.projects.last},
                                    {"lcBgoodno", wanted.goods.first},
                                    {"lcEgoodno", wanted.goods.last}},
                      .shape = &purchaseStatus};
    for (const db::Row& line : database.rows(materials)) {
        if (!job.rows.empty() && job.rows.back().value(purchaseStatus.engeno) == line.value(citemi.engeno) &&
            job.rows.back().value(purchaseStatus.goodno) == line.value(citemi.goodno)) {
            // Only the quantity accumulates; name, unit and work-line texts stay those of the
            // first material. Two materials of 30 and 20 give one row with 50.
            job.rows.back().add(purchaseStatus.tradeqty, line[citemi.tradeqty]);
            continue;
        }
        job.rows.push_back(db::Row(purchaseStatus)
                               .set(purchaseStatus.engeno, line[citemi.engeno])
                               .set(purchaseStatus.goodno, line[citemi.goodno])
                               .set(purchaseStatus.goodname, line[citemi.goodname])
                               .set(purchaseStatus.unit, line[citemi.unit])
                               .set(purchaseStatus.tradeqty, line[citemi.tradeqty])
                               .set(purchaseStatus.etname, line[citem.etname])
                               .set(purchaseStatus.ekname, line[citem.ekname])
                               .set(purchaseStatus.edname, line[citem.edname]));
    }

    int number = 0;
    for (db::Row& row : job.rows) {
        // One query runs per group. The selected dates do not apply here: they choose contract
        // work lines, and purchases of any date count.
        const db::Query bought =
            db::from(ipitem)
                .join(inp, db::same(inp.tradeno, ipitem.tradeno))
                .where(ipitem.goodno == row.value(purchaseStatus.goodno) &&
                       inp.engeno == row.value(purchaseStatus.engeno) && db::within(inp.tkindno, wanted.categories))
                .orderBy({ipitem.tradeno, ipitem.tradedate});
        Decimal quantity;
        QString supplier;
        for (const db::Row& line : database.rows(bought)) {
            quantity += line[ipitem.tradeqty];
            // Overwritten by each line, so the last one in the query's order decides; changing
            // that order changes the supplier shown.
            supplier = line[inp.supno];
        }
        // Hides the parameter of the same name for the rest of the loop body: from here on
        // `wanted` is the contract quantity.
        const Decimal wanted = row[purchaseStatus.tradeqty];
        // With 50 in the contract and 60 bought, `unqty` is -10 and `persent` 120. A contract
        // quantity of zero skips the division and gives 0 percent.
        row.set(purchaseStatus.line_no, ++number)
            .set(purchaseStatus.inpqty, quantity)
            .set(purchaseStatus.supname,
                 supplier.isEmpty() ? QString() : database.lookUp(st::sup.supname, st::sup.supno, supplier))
            .set(purchaseStatus.unqty, wanted - quantity)
            .set(purchaseStatus.persent, wanted.isZero() ? Decimal() : quantity / wanted * 100);
    }
    return job;
}

// Contract materials that were never bought and goods bought outside the contract both get a row.
rt::ReportJob purchasesAroundPeriod(db::Database& database, const QString& project, const db::Span& period) {
    const QString code = project.trimmed();
    const rt::Decimals decimals = rt::decimals();
    std::map<QString, db::Row> goods; // by code; ordered below as the database orders text
    // Finds the row of a goods code or starts one holding just the code. An existing row is left
    // as it is, and the returned reference survives later insertions because a `std::map` does not
    // move its elements.
    const auto rowOf = [&](const db::Row& line, const db::Column& goodsCode) -> db::Row& {
        const QString key = line.value(goodsCode).text();
        return goods.try_emplace(key, db::Row(periodPurchases).set(periodPurchases.goodno, key)).first->second;
    };
    for (const db::Row& material :
         database.rows(db::from(citemi).where(citemi.engeno == code).orderBy({citemi.goodno}))) {
        db::Row& row = rowOf(material, citemi.goodno);
        // Name and unit are taken as a pair while both are still blank, so a material lacking both
        // leaves the place to the next one with the same code.
        if (row[periodPurchases.unit].isEmpty() && row[periodPurchases.goodname].isEmpty())
            row.set(periodPurchases.goodname, material[citemi.goodname])
                .set(periodPurchases.unit, material[citemi.unit]);
    }
    std::map<QString, std::array<Decimal, 4>> sums; // qty1, amt1, qty2, amt2, exact until stored
    const db::Query slips = db::from(ipitem).join(inp, db::same(inp.tradeno, ipitem.tradeno));
    // Without a start date nothing counts as earlier: the first two sums stay zero, and the
    // condition below takes everything up to the end date.
    if (!period.first.isBlank())
        for (const db::Row& line : database.rows(slips.where(inp.engeno == code && inp.tradedate < period.first))) {
            // Called for its effect alone: it makes sure that goods missing from the contract have
            // a row, since the output loop runs over `goods` and not over `sums`.
            rowOf(line, ipitem.goodno);
            auto& each = sums[line[ipitem.goodno]];
            each[0] += line[ipitem.tradeqty];
            each[1] += line[ipitem.tradeqty] * line[ipitem.saleprice];
        }
    // The start day belongs to the period, as the earlier query uses a strict comparison; a slip
    // of that day is counted once. Here the slip's date decides, not the line's.
    const db::Condition within = period.first.isBlank() ? inp.tradedate <= period.last
                                                        : inp.tradedate >= period.first && inp.tradedate <= period.last;
    for (const db::Row& line : database.rows(slips.where(inp.engeno == code && within))) {
        rowOf(line, ipitem.goodno);
        auto& each = sums[line[ipitem.goodno]];
        each[2] += line[ipitem.tradeqty];
        each[3] += line[ipitem.tradeqty] * line[ipitem.saleprice];
    }

    rt::ReportJob job{.layout = "rptegio",
                      .variables = {{"lcEngeno", code},
                                    {"lcEngename", database.lookUp(eg::cont1.engename, eg::cont1.engeno, code)},
                                    {"ldBdate", period.first},
                                    {"ldEdate", period.last}},
                      .shape = &periodPurchases};
    for (auto& [key, row] : goods) {
        // Goods without purchases have no entry yet; the lookup creates one with four zeros.
        const auto& each = sums[key];
        row.set(periodPurchases.qty1, each[0])
            .set(periodPurchases.amt1, each[1])
            .set(periodPurchases.qty2, each[2])
            .set(periodPurchases.amt2, each[3]);
        // Read back from the row, so that the totals and the average are based on the figures as
        // the fields hold them, not on the exact sums.
        const Decimal qty1 = row[periodPurchases.qty1], qty2 = row[periodPurchases.qty2];
        const Decimal amt1 = row[periodPurchases.amt1], amt2 = row[periodPurchases.amt2];
        // The period's own average comes first, the earlier one is the fallback, and otherwise the
        // price is 0. With 10 bought for 100 before and 5 for 60 within, the result is 12, not an
        // average over all 15.
        Decimal average;
        if (!amt2.isZero() && !qty2.isZero())
            average = (amt2 / qty2).rounded(decimals.price);
        else if (!amt1.isZero() && !qty1.isZero())
            average = (amt1 / qty1).rounded(decimals.price);
        row.set(periodPurchases.tqty, (qty1 + qty2).rounded(decimals.quantity))
            .set(periodPurchases.tamt, (amt1 + amt2).rounded(decimals.amount))
            .set(periodPurchases.saleprice, average);
        job.rows.push_back(row);
    }
    // The map is ordered by `QString` comparison, which may differ from the database's text order.
    // Numbering has to wait until after this sort, or `line_no` would not run in sequence down the
    // report.
    db::sort(job.rows, {periodPurchases.goodno});
    int number = 0;
    for (db::Row& row : job.rows)
        row.set(periodPurchases.line_no, ++number);
    return job;
}

} // namespace analysis
