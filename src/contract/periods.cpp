/*
 * Turns a Selection into report jobs: a layout name, the variables it can print, a row shape and
 * the rows. Each report filters with conditionOn, runs one query and starts its job with jobFor
 * before it adds the rows. The two sub-line reports share subLinesJob and differ in layout and in
 * one further condition. Line amounts, and the net and tax of a contract, are worked out here as
 * the rows are built.
 */
#include "contract/periods.h"

#include "contract/contract.h"
#include "data/eg/codes.h"
#include "data/st/customers.h"
#include "worklines/amounts.h"

namespace contract {
namespace {

using eg::egsales;
using st::ctm;
using worklines::Names;

struct ListedContract : db::Table {
    ListedContract() : Table("contracts", {&cont1}) {}
    db::Text salesname{this, "salesname", 10};
};
const ListedContract listedContract;

const worklines::Listed listedLine(citem);
const worklines::ListedSubLine<worklines::Listed> listedSubLine(citemi);

/// The ranges test the table's own copies of the date, the owner and the number; all else tests the contract.
template <class Table>
db::Condition conditionOn(const Table& table, const Selection& wanted) {
    // The ranges can be tested on a line table alone, but contype, salesno and pauseflag are read
    // from the header, so a query on another table has to join cont1.
    db::Condition condition = db::within(table.tradedate, wanted.dates) && db::within(table.ctmno, wanted.owners) &&
                              db::within(table.engeno, wanted.projects);
    condition &= wanted.added ? cont1.contype == 1 : cont1.contype != 1;
    condition &= db::equalIfGiven(cont1.salesno, wanted.salesperson);
    // anyState is an option and no stored flag; compared with pauseflag it would match nothing.
    if (wanted.state != anyState)
        condition &= cont1.pauseflag == wanted.state;
    return condition && wanted.header.on(documentFields.header);
}

/// Without rows yet. A layout can print the selection.
rt::ReportJob jobFor(const QString& layout, const db::Table& shape, const Selection& wanted) {
    // The job keeps the address of the shape, not a copy, so the shape must outlive it; the ones
    // passed here are constants of the namespace.
    rt::ReportJob job{.layout = layout, .variables = wanted.header.variables(), .shape = &shape};
    job.variables.insert({{"ldBdayno", wanted.dates.first},
                          {"ldEdayno", wanted.dates.last},
                          {"lcBctmno", wanted.owners.first},
                          {"lcEctmno", wanted.owners.last},
                          {"lcBengeno", wanted.projects.first},
                          {"lcEengeno", wanted.projects.last},
                          {"lcSalesno", wanted.salesperson},
                          {"lnOpkey1", wanted.state}});
    return job;
}

rt::ReportJob subLinesJob(db::Database& database, const QString& layout, const Selection& selection,
                          const db::Condition& also) {
    // The left join keeps a sub-line whose work line is not found, while one without a contract
    // header drops out. sortno puts the sub-lines in the order of their work lines.
    const db::Query query =
        db::from(citemi)
            .join(cont1, db::same(cont1.engeno, citemi.engeno))
            .leftJoin(citem, db::same(citem.engeno, citemi.engeno) && db::same(citem.pkno, citemi.pkno))
            .where(conditionOn(citemi, selection) && also)
            .orderBy({citemi.engeno, citem.sortno, citemi.pkno, citemi.line_no});
    const worklines::LineAmount amountOf(citemi.tradeqty, citemi.saleprice);
    Names ownerName(database, ctm.ctmname, ctm.ctmno);

    rt::ReportJob job = jobFor(layout, listedSubLine, selection);
    for (const db::Row& joined : database.rows(query))
        job.rows.push_back(listedSubLine.withLine(listedSubLine.rowOf(joined, cont1, ownerName(joined[citemi.ctmno])),
                                                  joined, citem, amountOf(joined)));
    return job;
}

// Any tax option but NoTax is read as a total that holds 5 % tax. The tax is what remains after
// the net is rounded, so the two add up to the total: without decimals, 1000 / 1.05 = 952.38 gives
// a net of 952 and a tax of 48.
void splitTotal(db::Row& header) {
    const int decimals = rt::decimals().amount;
    const Decimal total = header[cont1.tamount];
    const Decimal net = header[cont1.taxmark].toInt() == worklines::NoTax ? total : (total / 1.05_d).rounded(decimals);
    header.set(cont1.amount, net).set(cont1.tax, (total - net).rounded(decimals));
}

} // namespace

rt::ReportJob linesReport(db::Database& database, const Selection& selection) {
    const db::Query query = db::from(citem)
                                .join(cont1, db::same(cont1.engeno, citem.engeno))
                                .where(conditionOn(citem, selection))
                                .orderBy({citem.engeno, citem.sortno, citem.pkno});
    const worklines::LineAmount amountOf(citem.tradeqty, citem.saleprice);
    Names ownerName(database, ctm.ctmname, ctm.ctmno);

    rt::ReportJob job = jobFor(selection.added ? "rpcont1iadd1" : "rpcont1i1", listedLine, selection);
    for (const db::Row& joined : database.rows(query))
        job.rows.emplace_back(listedLine.rowOf(joined, cont1, ownerName(joined[citem.ctmno])))
            .set(citem.tbamount, amountOf(joined));
    return job;
}

rt::ReportJob subLinesReport(db::Database& database, const Selection& selection) {
    return subLinesJob(database, selection.added ? "rpcont1iadd2" : "rpcont1i2", selection, {});
}

rt::ReportJob goodsReport(db::Database& database, const Selection& selection, const db::Span& goods) {
    rt::ReportJob job = subLinesJob(database, "rpgcont1i", selection, db::within(citemi.goodno, goods));
    // jobFor knows only the Selection, so the goods range is passed to the layout here.
    job.variables.insert({{"lcBgoodno", goods.first}, {"lcEgoodno", goods.last}});
    return job;
}

rt::ReportJob totalsReport(db::Database& database, const Selection& selection, TotalsOrder order) {
    // One choice sets both the sort and the layout, so the two have to stay paired.
    const bool byDate = order == TotalsOrder::ByDate;
    const db::Query query =
        db::from(cont1)
            .where(conditionOn(cont1, selection))
            .orderBy(byDate ? db::Order{cont1.tradedate} : db::Order{cont1.salesno, cont1.tradedate});
    Names salesName(database, egsales.salesname, egsales.salesno);

    rt::ReportJob job = jobFor(byDate ? "rptcont1" : "rptcont12", listedContract, selection);
    // splitTotal needs the total that fill has just copied in. It replaces amount and tax in the
    // job's row, not in the database.
    for (const db::Row& header : database.rows(query))
        splitTotal(job.rows.emplace_back(listedContract)
                       .fill(header)
                       .set(listedContract.salesname, salesName(header[cont1.salesno])));
    return job;
}

} // namespace contract
