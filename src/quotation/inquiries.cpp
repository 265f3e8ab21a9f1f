/*
 * Lists inquiry lines for a report and turns an inquiry into the rows of an outsourcing order. For
 * the report, one joined query supplies each line with its header, contract and supplier, and
 * every result row is copied into a wider table made for printing. For the order, the lines passed
 * in and the stored sub-lines get new keys and numbers first, and only then replace what the
 * order's buffers hold. Both paths read tables that must have been ensured beforehand.
 */
#include "quotation/inquiries.h"

#include "data/eg/contract.h"
#include "data/eg/inquiries.h"
#include "data/st/suppliers.h"
#include "worklines/amounts.h"
#include "worklines/keys.h"

namespace quotation {
namespace {

using eg::cont1;
using eg::egsqitem;
using eg::egsqitmi;
using eg::egsquot;
using st::sup;

/// An inquiry line with what its contract, its supplier and its inquiry say of it.
struct Listed : db::Table {
    Listed() : Table("inquiries", {&egsqitem}) {}
    db::Text engename{this, "engename", cont1.engename.width()};
    db::Text address{this, "address", cont1.address.width()};
    db::Text ctmno{this, "ctmno", cont1.ctmno.width()};
    db::Text supname{this, "supname", sup.supname.width()};
    db::Date rcdate{this, "rcdate"};
    db::Text idno{this, "idno", sup.idno.width()};
    db::Text president{this, "president", sup.president.width()};
    db::Text tel1{this, "tel1", sup.tel1.width()};
    db::Number tbamount{this, "tbamount", 13, 4}; // quantity × price, rounded
};
const Listed listed;

// A line without its inquiry header drops out through the inner join, while one without a contract
// or a supplier stays, with those columns unfilled. Once an owner is given, lines without a
// contract go too, since the owner's code is held by the contract.
db::Query queryOf(const InquirySelection& wanted) {
    return db::from(egsqitem)
        .join(egsquot, db::same(egsquot.tradeno, egsqitem.tradeno))
        .leftJoin(cont1, db::same(cont1.engeno, egsqitem.engeno))
        .leftJoin(sup, db::same(sup.supno, egsqitem.supno))
        .where(db::within(egsqitem.datadate, wanted.filed) && db::within(egsqitem.engeno, wanted.projects) &&
               db::within(egsqitem.supno, wanted.suppliers) && db::within(egsquot.rcdate, wanted.due) &&
               db::within(egsqitem.tradedate, wanted.quoted))
        .where(db::containsIfGiven(egsqitem.goodname, wanted.item))
        .where(db::containsIfGiven(egsqitem.ekname, wanted.majorItem))
        .where(db::containsIfGiven(egsqitem.etname, wanted.type))
        .where(db::containsIfGiven(egsqitem.edname, wanted.detail))
        .where(db::equalIfGiven(cont1.ctmno, wanted.owner))
        .orderBy({egsqitem.tradeno, egsqitem.sortno});
}

// Each row is rebuilt in the buffer's own table, matching columns by name, because the rows may
// come from a different table. The copies are complete before the buffer is emptied.
void replaceRows(db::Buffer& buffer, const db::Rows& rows) {
    db::Rows copies;
    for (const db::Row& row : rows)
        copies.emplace_back(buffer.table()).copyByName(row);
    buffer.removeAll();
    buffer.append(std::move(copies));
}

} // namespace

// The report reads the first two tables; fillOrder reads its sub-lines from the third.
void ensureInquiryTables(db::Database& database) {
    database.ensureTable(egsquot);
    database.ensureTable(egsqitem);
    database.ensureTable(egsqitmi);
}

rt::ReportJob inquiriesReport(db::Database& database, const InquirySelection& selection) {
    const worklines::LineAmount amountOf(egsqitem.tradeqty, egsqitem.saleprice);
    // The job keeps only a pointer to the shape, so it points at the file-level table, which
    // outlives the job.
    rt::ReportJob job{.layout = "rpegsquoti",
                      .variables = {{"ldBdayno", selection.filed.first}, {"ldEdayno", selection.filed.last}},
                      .shape = &listed};
    // Columns of the joined tables are set by name after the fill. The amount is worked out per
    // line: 3 units at 12.5 give 37.5.
    for (const db::Row& joined : database.rows(queryOf(selection)))
        job.rows.emplace_back(listed)
            .fill(joined)
            .set(listed.engename, joined[cont1.engename])
            .set(listed.address, joined[cont1.address])
            .set(listed.ctmno, joined[cont1.ctmno])
            .set(listed.supname, joined[sup.supname])
            .set(listed.rcdate, joined[egsquot.rcdate])
            .set(listed.idno, joined[sup.idno])
            .set(listed.president, joined[sup.president])
            .set(listed.tel1, joined[sup.tel1])
            .set(listed.tbamount, amountOf(joined));
    return job;
}

void fillOrder(db::Database& database, const QString& inquiry, db::Rows lines, const OutsourcingOrder& order) {
    const db::Integer& lastKey = eg::egowork.imaxno;
    db::Rows subLines = database.rows(db::from(egsqitmi).where(egsqitmi.tradeno == inquiry));
    // New keys are given to lines and sub-lines in one call, so that the two stay linked, and the
    // last key used goes back into the header for the next line to go on from.
    order.header.set(lastKey,
                     worklines::giveNewKeys(lines, egsqitem.pkno, subLines, egsqitmi.pkno, order.header[lastKey]));
    // Numbering restarts at 1 in the order given: lines numbered 2, 5 and 9 in the inquiry become
    // 1, 2 and 3.
    for (int number = 0; db::Row & line : lines)
        line.set(egsqitem.sortno, ++number);
    // Must follow the new keys: sorting by them puts the sub-lines of one line together before
    // they are numbered within it.
    db::sort(subLines, {egsqitmi.pkno});
    worklines::numberWithinLines(subLines, egsqitmi.pkno, egsqitmi.line_no);
    replaceRows(order.lines, lines);
    replaceRows(order.subLines, subLines);
}

} // namespace quotation
