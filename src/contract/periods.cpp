#include "contract/periods.h"

#include "contract/contract.h"
#include "data/eg/codes.h"
#include "data/st/customers.h"
#include "worklines/amounts.h"

namespace contract {
namespace {

using eg::egsales;
using st::ctm;

struct ListedContract : db::Table {
    ListedContract() : Table("contracts", {&cont1}) {}
    db::Text salesname{this, "salesname", 10};
};
const ListedContract listedContract;

/// A line or a sub-line, with what its contract says of it.
struct Listed : db::Table {
    explicit Listed(const db::Table& own) : Table("listed", {&own}) {}
    db::Text salesno{this, "salesno", 10};
    db::Text tel1{this, "tel1", 20};
    db::Text engename{this, "engename", 50};
    db::Text contact{this, "contact", 10};
    db::Text address{this, "address", 50};
    db::Text ctmname{this, "ctmname", 50};
};
const Listed listedLine(citem);

struct ListedSubLine : Listed {
    ListedSubLine() : Listed(citemi) {}
    db::Text etname{this, "etname", 24};
    db::Text ekname{this, "ekname", 24};
    db::Text edname{this, "edname", 120};
    db::Number tbamount{this, "tbamount", 13, 4}; // quantity × price, rounded
};
const ListedSubLine listedSubLine;

/// Looks each code up once.
class Names {
public:
    Names(db::Database& database, const db::Text& name, const db::Text& key)
        : m_database(database), m_name(name), m_key(key) {}

    const QString& operator()(const QString& code) {
        const auto [known, isNew] = m_known.try_emplace(code);
        if (isNew)
            known->second = m_database.lookUp(m_name, m_key, code);
        return known->second;
    }

private:
    db::Database& m_database;
    const db::Text& m_name;
    const db::Text& m_key;
    std::map<QString, QString> m_known;
};

/// The ranges test the table's own copies of the date, the owner and the number; all else tests the contract.
template <class Table>
db::Condition conditionOn(const Table& table, const Selection& wanted) {
    db::Condition condition = db::within(table.tradedate, wanted.dates) && db::within(table.ctmno, wanted.owners) &&
                              db::within(table.engeno, wanted.projects);
    condition &= wanted.added ? cont1.contype == 1 : cont1.contype != 1;
    condition &= db::containsIfGiven(cont1.engename, wanted.project);
    condition &= db::containsIfGiven(cont1.contact, wanted.contact);
    condition &= db::containsIfGiven(cont1.tel1, wanted.telephone);
    condition &= db::containsIfGiven(cont1.address, wanted.address);
    condition &= db::equalIfGiven(cont1.salesno, wanted.salesperson);
    if (wanted.state != anyState)
        condition &= cont1.pauseflag == wanted.state;
    if (wanted.closed != Closed::Either)
        condition &= cont1.clsmark == (wanted.closed == Closed::Yes ? 1 : 0);
    return condition;
}

/// Without rows yet. A layout can print the ranges.
rt::ReportJob jobFor(const QString& layout, const db::Table& shape, const Selection& wanted) {
    return {.layout = layout,
            .variables = {{"ldBdayno", wanted.dates.first},
                          {"ldEdayno", wanted.dates.last},
                          {"lcBctmno", wanted.owners.first},
                          {"lcEctmno", wanted.owners.last},
                          {"lcBengeno", wanted.projects.first},
                          {"lcEengeno", wanted.projects.last}},
            .shape = &shape};
}

db::Row listed(const Listed& shape, const db::Row& joined, const QString& ownerName) {
    return db::Row(shape)
        .fill(joined)
        .set(shape.salesno, joined[cont1.salesno])
        .set(shape.tel1, joined[cont1.tel1])
        .set(shape.engename, joined[cont1.engename])
        .set(shape.contact, joined[cont1.contact])
        .set(shape.address, joined[cont1.address])
        .set(shape.ctmname, ownerName);
}

rt::ReportJob subLinesJob(db::Database& database, const QString& layout, const Selection& selection,
                          const db::Condition& also) {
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
        job.rows.emplace_back(listed(listedSubLine, joined, ownerName(joined[citemi.ctmno])))
            .set(listedSubLine.etname, joined[citem.etname])
            .set(listedSubLine.ekname, joined[citem.ekname])
            .set(listedSubLine.edname, joined[citem.edname])
            .set(listedSubLine.tbamount, amountOf(joined));
    return job;
}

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
        job.rows.emplace_back(listed(listedLine, joined, ownerName(joined[citem.ctmno])))
            .set(citem.tbamount, amountOf(joined));
    return job;
}

rt::ReportJob subLinesReport(db::Database& database, const Selection& selection) {
    return subLinesJob(database, selection.added ? "rpcont1iadd2" : "rpcont1i2", selection, {});
}

rt::ReportJob goodsReport(db::Database& database, const Selection& selection, const db::Span& goods) {
    rt::ReportJob job = subLinesJob(database, "rpgcont1i", selection, db::within(citemi.goodno, goods));
    job.variables.insert({{"lcBgoodno", goods.first}, {"lcEgoodno", goods.last}});
    return job;
}

rt::ReportJob totalsReport(db::Database& database, const Selection& selection, TotalsOrder order) {
    const bool byDate = order == TotalsOrder::ByDate;
    const db::Query query =
        db::from(cont1)
            .where(conditionOn(cont1, selection))
            .orderBy(byDate ? db::Order{cont1.tradedate} : db::Order{cont1.salesno, cont1.tradedate});
    Names salesName(database, egsales.salesname, egsales.salesno);

    rt::ReportJob job = jobFor(byDate ? "rptcont1" : "rptcont12", listedContract, selection);
    for (const db::Row& header : database.rows(query))
        splitTotal(job.rows.emplace_back(listedContract)
                       .fill(header)
                       .set(listedContract.salesname, salesName(header[cont1.salesno])));
    return job;
}

} // namespace contract
