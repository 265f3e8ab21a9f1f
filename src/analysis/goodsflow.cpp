/*
 * Brings the purchase and sales lines of one project into rows of one shape and folds them into a
 * row per goods code. Header and line are joined by `tradeno`, since the project, the date and the
 * tax mark are read from the header. Sales figures move to fields of their own, so that one row
 * can hold both sides. The folding compares neighbours and therefore relies on the sort before it.
 */
#include "analysis/goodsflow.h"

#include "analysis/amounts.h"
#include "analysis/bounds.h"
#include "data/eg/contract.h"
#include "data/st/goods.h"
#include "data/st/purchases.h"
#include "data/st/sales.h"
#include "worklines/listing.h"

namespace analysis {
namespace {

using st::inp;
using st::ipitem;
using st::opitem;
using st::outp;

/// `taxmark` of purchases and sales.
constexpr int taxIncluded = 2;

/// A purchase line, or a sales line with the fields of the same name; the first of each goods code holds the sums.
const struct GoodsFlow : db::Table {
    GoodsFlow() : Table("pengtot2", {&ipitem}) {}
    db::Number tradeqty2{this, "tradeqty2", 13, 3};   // quantity sold; `tradeqty` is the quantity bought
    db::Number salepricep{this, "salepricep", 14, 4}; // sales unit prices added up; `saleprice` those of purchases
    db::Text engeno{this, "engeno", 10};
    db::Number taxmark{this, "taxmark", 1};
    db::Number tax{this, "tax", 10, 3};
    db::Text goodname{this, "goodname", 40};
} goodsFlow;

// Divides in one case: 105 with mark 2 becomes 100 when `withoutTax` is set. The mark for tax
// included is 2 here but 3 in `TaxOption`, so the two sets of values must not be mixed.
Decimal priceOf(Decimal price, int taxOption, bool withoutTax) {
    return withoutTax && taxOption == taxIncluded ? price / taxFactor : price;
}

} // namespace

std::optional<rt::ReportJob> goodsBoughtAndSold(db::Database& database, const QString& project, const db::Span& period,
                                                bool withoutTax) {
    const QString code = project.trimmed();
    const std::optional<db::Row> contract = database.find(eg::cont1.engeno, code);
    if (!contract)
        return std::nullopt;
    worklines::Names goodsName(database, st::goods.goodname, st::goods.goodno);

    db::Rows bought;
    const db::Query purchases = db::from(ipitem)
                                    .join(inp, db::same(inp.tradeno, ipitem.tradeno))
                                    .where(inp.engeno == code && openWithin(inp.tradedate, period));
    for (const db::Row& line : database.rows(purchases)) {
        const int taxOption = line[inp.taxmark].toInt();
        // `fill` goes first so that the adjusted price replaces the one from the line.
        bought.push_back(db::Row(goodsFlow)
                             .fill(line)
                             .set(ipitem.saleprice, priceOf(line[ipitem.saleprice], taxOption, withoutTax))
                             .set(goodsFlow.engeno, line[inp.engeno])
                             .set(goodsFlow.taxmark, line[inp.taxmark])
                             .set(goodsFlow.tax, line[inp.tax])
                             .set(goodsFlow.goodname, goodsName(line[ipitem.goodno])));
    }
    db::Rows sold;
    const db::Query sales = db::from(opitem)
                                .join(outp, db::same(outp.tradeno, opitem.tradeno))
                                .where(outp.engeno == code && openWithin(outp.tradedate, period));
    for (const db::Row& line : database.rows(sales)) {
        const int taxOption = line[outp.taxmark].toInt();
        db::Row row(goodsFlow);
        // A sales line belongs to another table, so its fields are matched by name and type; one
        // without a counterpart is left out.
        for (const db::ColumnRef field : opitem.columns())
            if (const db::Column* same = goodsFlow.findColumn(field.get().name());
                same && same->type() == field.get().type())
                row.setValue(*same, line.value(field));
        // The loop can have copied the sales quantity and price into the purchase fields. They are
        // zeroed and set again on the sales side: 5 sold at an undivided price of 20 give
        // `tradeqty` 0, `tradeqty2` 5 and `salepricep` 20.
        sold.push_back(row.set(ipitem.tradeqty, 0)
                           .set(ipitem.saleprice, 0)
                           .set(goodsFlow.tradeqty2, line[opitem.tradeqty])
                           .set(goodsFlow.salepricep, priceOf(line[opitem.saleprice], taxOption, withoutTax))
                           .set(goodsFlow.engeno, line[outp.engeno])
                           .set(goodsFlow.taxmark, line[outp.taxmark])
                           .set(goodsFlow.tax, line[outp.tax])
                           .set(goodsFlow.goodname, goodsName(line[opitem.goodno])));
    }
    db::sort(bought, {ipitem.goodno});
    db::sort(sold, {ipitem.goodno});
    bought.insert(bought.end(), sold.begin(), sold.end());
    db::sort(bought, {ipitem.goodno}); // stable: a goods' purchases before its sales

    rt::ReportJob job{.layout = "rpengtot2",
                      .variables = {{"lcEngeno", code},
                                    {"lcEngename", (*contract)[eg::cont1.engename]},
                                    {"lcAddress", (*contract)[eg::cont1.address]},
                                    {"lcBdate", period.first},
                                    {"lcEdate", period.last}},
                      .shape = &goodsFlow};
    // The first row of a code goes in whole and gives the name, `taxmark` and `tax` of the result;
    // later ones add four figures. Purchases of 10 at 4 and 5 at 6 and a sale of 3 at 9 give
    // quantities 15 and 3 and price sums 10 and 9. With no lines at all the job is returned
    // without rows.
    for (const db::Row& row : bought) {
        if (job.rows.empty() || job.rows.back().value(ipitem.goodno) != row.value(ipitem.goodno)) {
            job.rows.push_back(row);
            continue;
        }
        db::Row& sums = job.rows.back();
        sums.add(ipitem.tradeqty, row[ipitem.tradeqty])
            .add(goodsFlow.tradeqty2, row[goodsFlow.tradeqty2])
            .add(ipitem.saleprice, row[ipitem.saleprice])
            .add(goodsFlow.salepricep, row[goodsFlow.salepricep]);
    }
    return job;
}

} // namespace analysis
