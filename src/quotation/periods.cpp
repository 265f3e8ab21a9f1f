#include "quotation/periods.h"

#include "data/st/customers.h"
#include "quotation/quotation.h"
#include "worklines/amounts.h"

namespace quotation {
namespace {

struct ListedQuotation : db::Table {
    ListedQuotation() : Table("quotations", {&quot}) {}
    db::Text egflag1{this, "egflag1", 10}; // the progress in words
};
const ListedQuotation listedQuotation;

/// A line or a sub-line, with what its quotation says of it.
struct Listed : db::Table {
    explicit Listed(const db::Table& own) : Table("listed", {&own}) {}
    db::Date tdate{this, "tdate"}; // the quotation's date
    db::Text salesno{this, "salesno", 10};
    db::Text tel1{this, "tel1", 20};
    db::Text engename{this, "engename", 50};
    db::Text contact{this, "contact", 10};
    db::Text address{this, "address", 50};
    db::Text ctmno{this, "ctmno", 10};
    db::Text ctmname{this, "ctmname", st::ctm.ctmname.width()};
};
const Listed listedLine(qitem);

struct ListedSubLine : Listed {
    ListedSubLine() : Listed(qitemi) {}
    db::Text etname{this, "etname", 24};
    db::Text ekname{this, "ekname", 24};
    db::Text edname{this, "edname", 120};
    db::Number tbamount{this, "tbamount", 13, 4}; // quantity × price, rounded
};
const ListedSubLine listedSubLine;

/// Makes listed rows from those of a join with `quot`.
class Lister {
public:
    Lister(db::Database& database, const Listed& shape) : m_database(database), m_shape(shape) {}

    db::Row operator()(const db::Row& joined) {
        return db::Row(m_shape)
            .fill(joined)
            .set(m_shape.tdate, joined[quot.tradedate])
            .set(m_shape.salesno, joined[quot.salesno])
            .set(m_shape.tel1, joined[quot.tel1])
            .set(m_shape.engename, joined[quot.engename])
            .set(m_shape.contact, joined[quot.contact])
            .set(m_shape.address, joined[quot.address])
            .set(m_shape.ctmno, joined[quot.ctmno])
            .set(m_shape.ctmname, ownerName(joined[quot.ctmno]));
    }

private:
    const QString& ownerName(const QString& code) {
        const auto [name, isNew] = m_ownerNames.try_emplace(code);
        if (isNew)
            name->second = m_database.lookUp(st::ctm.ctmname, st::ctm.ctmno, code);
        return name->second;
    }

    db::Database& m_database;
    const Listed& m_shape;
    std::map<QString, QString> m_ownerNames;
};

db::Condition conditionOf(const Selection& wanted) {
    db::Condition condition = db::within(quot.tradedate, wanted.dates) && db::within(quot.ctmno, wanted.owners) &&
                              db::within(quot.salesno, wanted.salespeople);
    condition &= db::containsIfGiven(quot.engename, wanted.project);
    condition &= db::containsIfGiven(quot.contact, wanted.contact);
    condition &= db::containsIfGiven(quot.tel1, wanted.telephone);
    condition &= db::containsIfGiven(quot.address, wanted.address);
    if (wanted.progress != anyProgress)
        condition &= quot.egflag == wanted.progress;
    if (wanted.closed != Closed::Either)
        condition &= quot.clsmark == (wanted.closed == Closed::Yes ? 1 : 0);
    return condition;
}

/// Without rows yet. A layout can print the selection.
rt::ReportJob jobFor(const QString& layout, const db::Table& shape, const Selection& wanted) {
    return {.layout = layout,
            .variables = {{"ldBdayno", wanted.dates.first},
                          {"ldEdayno", wanted.dates.last},
                          {"lcBctmno", wanted.owners.first},
                          {"lcEctmno", wanted.owners.last},
                          {"lcBsalesno", wanted.salespeople.first},
                          {"lcEsalesno", wanted.salespeople.last},
                          {"lcEngename", wanted.project.trimmed()},
                          {"lcContact", wanted.contact.trimmed()},
                          {"lcTel", wanted.telephone.trimmed()},
                          {"lcAddress", wanted.address.trimmed()},
                          {"lnOpkey1", wanted.progress},
                          {"lnOpkey2", static_cast<int>(wanted.closed)}},
            .shape = &shape};
}

rt::ReportJob subLinesJob(db::Database& database, const QString& layout, const Selection& selection,
                          const QString& detail, const db::Condition& also) {
    const db::Query query =
        db::from(qitemi)
            .join(quot, db::same(quot.quotno, qitemi.quotno))
            .leftJoin(qitem, db::same(qitem.quotno, qitemi.quotno) && db::same(qitem.pkno, qitemi.pkno))
            .where(conditionOf(selection) && db::containsIfGiven(qitem.edname, detail) && also)
            .orderBy({quot.quotno, qitem.sortno, qitemi.pkno, qitemi.line_no});
    const worklines::LineAmount amountOf(qitemi.tradeqty, qitemi.saleprice);
    Lister list(database, listedSubLine);

    rt::ReportJob job = jobFor(layout, listedSubLine, selection);
    job.variables["lcEdname"] = detail.trimmed();
    for (const db::Row& joined : database.rows(query))
        job.rows.emplace_back(list(joined))
            .set(listedSubLine.etname, joined[qitem.etname])
            .set(listedSubLine.ekname, joined[qitem.ekname])
            .set(listedSubLine.edname, joined[qitem.edname])
            .set(listedSubLine.tbamount, amountOf(joined));
    return job;
}

} // namespace

rt::ReportJob quotationsReport(db::Database& database, const Selection& selection) {
    rt::ReportJob job = jobFor("rpquotitot", listedQuotation, selection);
    for (const db::Row& header : database.rows(db::from(quot).where(conditionOf(selection)).orderBy({quot.quotno})))
        job.rows.emplace_back(listedQuotation)
            .fill(header)
            .set(listedQuotation.egflag1, progressNames.value(header[quot.egflag] - 1));
    return job;
}

rt::ReportJob linesReport(db::Database& database, const Selection& selection, const QString& detail) {
    const db::Query query = db::from(qitem)
                                .join(quot, db::same(quot.quotno, qitem.quotno))
                                .where(conditionOf(selection) && db::containsIfGiven(qitem.edname, detail))
                                .orderBy({quot.quotno, qitem.sortno});
    const worklines::LineAmount amountOf(qitem.tradeqty, qitem.saleprice);
    Lister list(database, listedLine);

    rt::ReportJob job = jobFor("rpquoti1", listedLine, selection);
    job.variables["lcEdname"] = detail.trimmed();
    for (const db::Row& joined : database.rows(query))
        job.rows.emplace_back(list(joined)).set(qitem.tbamount, amountOf(joined));
    return job;
}

rt::ReportJob subLinesReport(db::Database& database, const Selection& selection, const QString& detail) {
    return subLinesJob(database, "rpquoti2", selection, detail, {});
}

rt::ReportJob goodsReport(db::Database& database, const Selection& selection, const QString& detail,
                          const db::Span& goods) {
    rt::ReportJob job = subLinesJob(database, "rpgquoti", selection, detail, db::within(qitemi.goodno, goods));
    job.variables.insert({{"lcBgoodno", goods.first}, {"lcEgoodno", goods.last}});
    return job;
}

} // namespace quotation
