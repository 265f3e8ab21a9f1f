/*
 * Prices one quotation from its stored lines and packs the result as a report job.
 * `quotationProfit` first gathers the heading variables, then builds rows either from the work
 * lines or from the materials below them. Amount and cost amount go into a row first, because
 * `withProfit` reads them back from it to derive the profit and the margin, and `marginText` turns
 * the margin into fixed-width text. The rows are sorted once, after either branch has finished.
 */
#include "analysis/profit.h"

#include "data/eg/codes.h"
#include "data/eg/quotation.h"
#include "data/st/customers.h"

namespace analysis {
namespace {

using namespace eg;

/// The computed figures of a row.
struct Figures {
    // The fields are constructed with the table that owns the group, so the same set can be placed
    // inside a table by passing `this`.
    Figures(db::Table* table)
        : tamount(table, "tamount", 14, 4), costamt(table, "costamt", 14, 4), estprofit(table, "estprofit", 14, 4),
          nMargin(table, "nMargin", 6) {}
    db::Number tamount;   // quantity × unit price
    db::Number costamt;   // quantity × cost per unit
    db::Number estprofit; // tamount - costamt
    db::Text nMargin;     // estprofit / tamount in percent, as `marginText` writes it
};

const struct WorkLineProfit : db::Table {
    WorkLineProfit() : Table("pqprofit", {&qitem}) {}
    Figures figures{this};
} workLineProfit;

const struct MaterialProfit : db::Table {
    // The material fields are filled by name from a `qitemi` row, so renaming one here changes
    // what is copied; both totals, the profit and the margin are calculated.
    MaterialProfit() : Table("pqprofit2") {}
    db::Number sortno{this, "sortno", 5, 1}; // of the work line
    db::Text edname{this, "edname", 120};    // of the work line
    db::Text goodno{this, "goodno", 20};
    db::Text goodname{this, "goodname", 50};
    db::Text unit{this, "unit", 10};
    db::Number tradeqty{this, "tradeqty", 14, 4};
    db::Number saleprice{this, "saleprice", 14, 4};
    db::Number tamount{this, "tamount", 14, 4};
    db::Number cost{this, "cost", 14, 4};
    db::Number costamt{this, "costamt", 14, 4};
    db::Number estprofit{this, "estprofit", 14, 4};
    db::Text nMargin{this, "nMargin", 6};
    db::Text ddesc{this, "ddesc", 50};
} materialProfit;

/// Fills in the profit and the margin from the amount and the cost amount.
void withProfit(db::Row& row, const db::Number& amountField, const db::Number& costField, const db::Number& profitField,
                const db::Text& marginField) {
    // Both inputs are read from the row, so the caller sets them beforehand.
    const Decimal amount = row[amountField];
    const Decimal profit = amount - row[costField];
    row.set(profitField, profit);
    // A zero amount would make the division fail, so the margin is then 0 even if there is a cost.
    // Amount 200 with cost 250 gives profit -50 and margin -25, written "-25.0%" because "-25.00"
    // has six characters.
    row.set(marginField, marginText(profit.isZero() || amount.isZero() ? Decimal() : profit / amount * 100));
}

} // namespace

QString marginText(Decimal margin) {
    for (int decimals = 2; decimals >= 0; --decimals) {
        // Rounding comes before measuring, since it can add a digit: 99.996 becomes "100.00",
        // which is too long, and the next pass gives "100.0". A minus sign takes one of the five
        // places too.
        const QString written = margin.rounded(decimals).toString(decimals);
        if (written.size() <= 5)
            return written.rightJustified(5) + '%';
    }
    return "*****%";
}

rt::ReportJob quotationProfit(db::Database& database, const QString& quotation, ProfitOf of) {
    const QString number = quotation.trimmed();
    // An unknown number gives a blank header row, so the job is still built with empty heading
    // fields.
    const db::Row header = database.find(quot.quotno, number).value_or(db::Row(quot));
    const QString owner = header[quot.ctmno];
    const std::optional<db::Row> customer = database.find(st::ctm.ctmno, owner);
    rt::ReportJob job{
        .variables = {{"cQuotno", number},
                      {"cCtmno", owner},
                      {"cCtmname", customer ? (*customer)[st::ctm.ctmname] : QString()},
                      {"cTel1", customer ? (*customer)[st::ctm.tel1] : QString()},
                      {"cAttention", customer ? (*customer)[st::ctm.attention] : QString()},
                      {"cEngename", header[quot.engename]},
                      {"cAddress", header[quot.address]},
                      {"cContact", header[quot.contact]},
                      {"cTel", header[quot.tel1]},
                      {"cFax", header[quot.fax1]},
                      {"cSalesname", database.lookUp(egsales.salesname, egsales.salesno, header[quot.salesno])}}};

    // Read by the number alone, independent of whether a header was found.
    const db::Rows lines = database.rows(db::from(qitem).where(qitem.quotno == number).orderBy({qitem.pkno}));
    if (of == ProfitOf::WorkLines) {
        job.layout = "rpqprofit";
        // The job keeps only the address of the shape, which stays valid because the table has
        // static storage.
        job.shape = &workLineProfit;
        const Figures& figures = workLineProfit.figures;
        for (const db::Row& line : lines) {
            db::Row row = db::Row(workLineProfit).fill(line);
            row.set(figures.tamount, line[qitem.tradeqty] * line[qitem.saleprice]);
            row.set(figures.costamt, line[qitem.cost] * line[qitem.tradeqty]);
            withProfit(row, figures.tamount, figures.costamt, figures.estprofit, figures.nMargin);
            job.rows.push_back(row);
        }
    } else {
        job.layout = "rpqprofit2";
        job.shape = &materialProfit;
        for (const db::Row& line : lines) {
            const db::Rows materials =
                database.rows(db::from(qitemi)
                                  .where(qitemi.quotno == number && qitemi.pkno == line[qitem.pkno])
                                  .orderBy({qitemi.line_no}));
            db::Row row = db::Row(materialProfit)
                              .set(materialProfit.sortno, line[qitem.sortno])
                              .set(materialProfit.edname, line[qitem.edname]);
            // A work line without materials still appears, as one row with its `sortno` and
            // `edname`; the loop below then adds nothing.
            if (materials.empty()) {
                withProfit(row, materialProfit.tamount, materialProfit.costamt, materialProfit.estprofit,
                           materialProfit.nMargin);
                job.rows.push_back(row);
            }
            for (const db::Row& material : materials) {
                db::Row each = row;
                each.copyByName(material);
                // Set again after the copy, so that the work line's number stands whatever the
                // material brought along.
                each.set(materialProfit.sortno, line[qitem.sortno]);
                each.set(materialProfit.tamount, material[qitemi.tradeqty] * material[qitemi.saleprice]);
                each.set(materialProfit.costamt, material[qitemi.cost] * material[qitemi.tradeqty]);
                withProfit(each, materialProfit.tamount, materialProfit.costamt, materialProfit.estprofit,
                           materialProfit.nMargin);
                job.rows.push_back(each);
            }
        }
    }
    // The column is looked up by name because the shape depends on the branch; both shapes must
    // therefore have a `sortno`, or the dereference has nothing to point to.
    db::sort(job.rows, {*job.shape->findColumn(u"sortno")});
    return job;
}

} // namespace analysis
