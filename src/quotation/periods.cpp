/*
 * Builds four report jobs from the quotations that one selection picks: headers, lines, sub-lines,
 * and sub-lines within a range of goods. Every query shares the condition on the header table, so
 * the line and sub-line queries join that table. A common helper starts each job with its layout,
 * shape and printable selection, and the report then adds its rows. The last two reports run the
 * same sub-line query and differ in layout and in one extra condition.
 */
#include "quotation/periods.h"

#include "data/st/customers.h"
#include "quotation/quotation.h"
#include "worklines/amounts.h"

namespace quotation {
namespace {

// The header's own columns plus a text for the progress, which quotationsReport fills from the
// number in egflag.
struct ListedQuotation : db::Table {
    ListedQuotation() : Table("quotations", {&quot}) {}
    db::Text egflag1{this, "egflag1", 10}; // the progress in words
};
const ListedQuotation listedQuotation;

/// A quotation's lines keep no date and no owner of their own.
struct Listed : worklines::Listed {
    using worklines::Listed::Listed;
    // Both are copied from the quotation's header by listed().
    db::Date tdate{this, "tdate"};
    db::Text ctmno{this, "ctmno", 10};
};
const Listed listedLine(qitem);
const worklines::ListedSubLine<Listed> listedSubLine(qitemi);

// Serves lines and sub-lines alike, as both shapes derive from Listed. The caller passes one name
// lookup for the whole report, and the owner's name is found by the code in the header.
db::Row listed(const Listed& shape, const db::Row& joined, worklines::Names& ownerName) {
    return shape.rowOf(joined, quot, ownerName(joined[quot.ctmno]))
        .set(shape.tdate, joined[quot.tradedate])
        .set(shape.ctmno, joined[quot.ctmno]);
}

// Tests only header columns, so it fits any query that reads or joins quot.
db::Condition conditionOf(const Selection& wanted) {
    db::Condition condition = db::within(quot.tradedate, wanted.dates) && db::within(quot.ctmno, wanted.owners) &&
                              db::within(quot.salesno, wanted.salespeople);
    // With progress 2 only quotations whose egflag is 2 remain; with 5, the option for all, no
    // test is added, since no quotation carries that value.
    if (wanted.progress != anyProgress)
        condition &= quot.egflag == wanted.progress;
    return condition && wanted.header.on(documentFields.header);
}

/// Without rows yet. A layout can print the selection.
rt::ReportJob jobFor(const QString& layout, const db::Table& shape, const Selection& wanted) {
    rt::ReportJob job{.layout = layout, .variables = wanted.header.variables(), .shape = &shape};
    // The range ends are handed over as selected. When every progress is listed, lnOpkey1 carries
    // 5.
    job.variables.insert({{"ldBdayno", wanted.dates.first},
                          {"ldEdayno", wanted.dates.last},
                          {"lcBctmno", wanted.owners.first},
                          {"lcEctmno", wanted.owners.last},
                          {"lcBsalesno", wanted.salespeople.first},
                          {"lcEsalesno", wanted.salespeople.last},
                          {"lnOpkey1", wanted.progress}});
    return job;
}

// The caller's extra condition is joined to the selection with "and", so it can only narrow the
// list.
rt::ReportJob subLinesJob(db::Database& database, const QString& layout, const Selection& selection,
                          const QString& detail, const db::Condition& also) {
    // A sub-line finds its line by quotation number and key together, so that it cannot pick up a
    // line of another quotation. The left join keeps a sub-line whose line is absent, but a given
    // detail text excludes it, as that text is sought in the line. Sorting by the line's number
    // first keeps the printed order of the lines.
    const db::Query query =
        db::from(qitemi)
            .join(quot, db::same(quot.quotno, qitemi.quotno))
            .leftJoin(qitem, db::same(qitem.quotno, qitemi.quotno) && db::same(qitem.pkno, qitemi.pkno))
            .where(conditionOf(selection) && db::containsIfGiven(qitem.edname, detail) && also)
            .orderBy({quot.quotno, qitem.sortno, qitemi.pkno, qitemi.line_no});
    // Quantity and price are the sub-line's own: 4 at 2.5 give 10, whatever the line above it
    // costs.
    const worklines::LineAmount amountOf(qitemi.tradeqty, qitemi.saleprice);
    worklines::Names ownerName(database, st::ctm.ctmname, st::ctm.ctmno);

    rt::ReportJob job = jobFor(layout, listedSubLine, selection);
    job.variables["lcEdname"] = detail.trimmed();
    for (const db::Row& joined : database.rows(query))
        job.rows.push_back(listedSubLine.withLine(listed(listedSubLine, joined, ownerName), joined, documentFields.line,
                                                  amountOf(joined)));
    return job;
}

} // namespace

rt::ReportJob quotationsReport(db::Database& database, const Selection& selection) {
    rt::ReportJob job = jobFor("rpquotitot", listedQuotation, selection);
    // Progress values count from 1 and the list of names from 0, so egflag 1 takes the first name
    // and 4 the fourth.
    for (const db::Row& header : database.rows(db::from(quot).where(conditionOf(selection)).orderBy({quot.quotno})))
        job.rows.emplace_back(listedQuotation)
            .fill(header)
            .set(listedQuotation.egflag1, progressNames.value(header[quot.egflag] - 1));
    return job;
}

// Lines whose quotation has no header are left out by the join. The amount is worked out again
// from quantity and price and set over the column filled from the row.
rt::ReportJob linesReport(db::Database& database, const Selection& selection, const QString& detail) {
    const db::Query query = db::from(qitem)
                                .join(quot, db::same(quot.quotno, qitem.quotno))
                                .where(conditionOf(selection) && db::containsIfGiven(qitem.edname, detail))
                                .orderBy({quot.quotno, qitem.sortno});
    const worklines::LineAmount amountOf(qitem.tradeqty, qitem.saleprice);
    worklines::Names ownerName(database, st::ctm.ctmname, st::ctm.ctmno);

    rt::ReportJob job = jobFor("rpquoti1", listedLine, selection);
    job.variables["lcEdname"] = detail.trimmed();
    for (const db::Row& joined : database.rows(query))
        job.rows.emplace_back(listed(listedLine, joined, ownerName)).set(qitem.tbamount, amountOf(joined));
    return job;
}

// Passes an empty extra condition: the selection and the detail text alone decide.
rt::ReportJob subLinesReport(db::Database& database, const Selection& selection, const QString& detail) {
    return subLinesJob(database, "rpquoti2", selection, detail, {});
}

// The goods range narrows the query, and its ends are added to the variables afterwards, because
// subLinesJob sees only a finished condition.
rt::ReportJob goodsReport(db::Database& database, const Selection& selection, const QString& detail,
                          const db::Span& goods) {
    rt::ReportJob job = subLinesJob(database, "rpgquoti", selection, detail, db::within(qitemi.goodno, goods));
    job.variables.insert({{"lcBgoodno", goods.first}, {"lcEgoodno", goods.last}});
    return job;
}

} // namespace quotation
