/*
 * Turns stored wage lines and staff records into report jobs, each a layout name, its rows and the
 * variables passed with them. For the wage prints, a condition on dates and staff selects lines
 * joined to staff and work items, and each joined row is then flattened into the shape of
 * wageLine, where income and net pay are worked out. The period reports add the project name and
 * choose layout and totalling by kind. Totalling and the list of staff codes rely on the order the
 * query asks for, so order and grouping must be changed together.
 */
#include "wages/reports/wagelists.h"

#include "data/eg/contract.h"
#include "data/sa/employees.h"
#include "data/sa/wages.h"
#include "wages/amounts.h"

namespace wages {
namespace {

using eg::cont1;
using sa::qtitem;
using sa::sales;
using sa::worktype;
using Kind = WageReport::Kind;
using Order = WageReport::Order;

/// A wage line as the reports print it.
const struct WageLine : db::Table {
    // Naming qtitem here lets one row carry the stored line's columns, such as qtitem.salesno,
    // beside the columns below.
    WageLine() : Table("wageline", {&qtitem}) {}
    db::Number amt{this, "amt", 10, 8};        // quantity × unit price, of the totals only
    db::Text qitemname{this, "qitemname", 10}; // the work item's name
    db::Text unit{this, "unit", 6};            // its unit
    db::Text salesname{this, "salesname", 10}; // the staff member's name
    db::Text engename{this, "engename", 50};   // the project's name
    db::Number income{this, "income", 14, 4};  // 所得額, as every screen works it out
    db::Number netpay{this, "netpay", 14, 4};  // 淨額
} wageLine;

db::Condition linesWithin(const db::Span& dates, const db::Span& staff) {
    return db::within(qtitem.tradedate, dates) && db::within(qtitem.salesno, staff);
}

db::Order orderOf(const WageReport& wanted) {
    // totalled compares neighbouring rows only, so the lines of one staff member must arrive
    // together. wanted.order has no effect on this kind or the next.
    if (wanted.kind == Kind::Totals)
        return {qtitem.salesno};
    if (wanted.kind == Kind::PerStaff)
        return {qtitem.salesno, qtitem.tradedate};
    switch (wanted.order) {
    case Order::Date:
        return {qtitem.tradedate, qtitem.salesno};
    case Order::StaffDate:
        return {qtitem.salesno, qtitem.tradedate};
    case Order::ProjectDate:
        return {qtitem.engeno, qtitem.tradedate, qtitem.salesno};
    case Order::StaffProject:
        break;
    }
    // StaffProject leaves the switch and ends here, as would a value outside the enumeration, so
    // every path returns an order.
    return {qtitem.salesno, qtitem.engeno, qtitem.tradedate};
}

// Optional keeps a line whose work item is not stored and leaves its name and unit blank; OnFile
// drops such a line.
enum class WorkItem { Optional, OnFile };

db::Query joinedLines(const db::Condition& wanted, WorkItem workItem = WorkItem::Optional) {
    const db::Query withStaff = db::from(qtitem).leftJoin(sales, db::same(sales.salesno, qtitem.salesno));
    const db::Condition same = db::same(worktype.qitemno, qtitem.qitemno);
    // Staff are left-joined in both cases, so a line with an unknown staff code still prints,
    // without a name.
    return (workItem == WorkItem::OnFile ? withStaff.join(worktype, same) : withStaff.leftJoin(worktype, same))
        .where(wanted);
}

// Leaves engename and amt unset: wageReport adds the first, totalled the second.
db::Row reportLine(const db::Row& joined) {
    db::Row line(wageLine);
    line.fill(joined);
    // These are wageLine's own columns rather than those of the joined tables, so each is carried
    // over by name.
    return line.set(wageLine.salesname, joined[sales.salesname])
        .set(wageLine.qitemname, joined[worktype.qitemname])
        .set(wageLine.unit, joined[worktype.unit])
        .set(wageLine.income, wages::income(joined))
        .set(wageLine.netpay, netPay(joined));
}

/// One row for each staff member: the sums of quantity and of quantity × unit price, the rest from the first line.
db::Rows totalled(const db::Rows& lines) {
    db::Rows totals;
    for (const db::Row& line : lines) {
        // Lines A 2 × 100, A 3 × 50 and B 1 × 80 give A quantity 5 and amount 350, then B quantity
        // 1 and amount 80. A's row still shows the unit price 100 of its first line.
        const Decimal amount = line[qtitem.tradeqty] * line[qtitem.saleprice];
        if (totals.empty() || totals.back()[qtitem.salesno] != line[qtitem.salesno]) {
            totals.push_back(db::Row(line).set(wageLine.amt, amount));
            continue;
        }
        totals.back().add(qtitem.tradeqty, line[qtitem.tradeqty]).add(wageLine.amt, amount);
    }
    return totals;
}

} // namespace

QStringList staffWithLines(db::Database& database, const db::Span& dates, const db::Span& staff) {
    QStringList codes;
    for (const db::Row& line :
         database.rows(db::from(qtitem).where(linesWithin(dates, staff)).orderBy({qtitem.salesno}))) {
        // The rows come sorted by code, so comparing with the last code kept is enough to list
        // each once: A, A, B gives A, B.
        if (codes.isEmpty() || codes.back() != line[qtitem.salesno])
            codes.append(line[qtitem.salesno]);
    }
    return codes;
}

rt::ReportJob pieceCounts(db::Database& database, const QString& staff, const db::Span& dates) {
    rt::ReportJob job{.layout = "rpqty", .shape = &wageLine};
    // Matches one code exactly, since the print window calls this once for each code that
    // staffWithLines returns.
    const db::Condition wanted = qtitem.salesno == staff && db::within(qtitem.tradedate, dates);
    for (const db::Row& joined : database.rows(joinedLines(wanted).orderBy({qtitem.tradeno})))
        job.rows.push_back(reportLine(joined));
    job.variables = {{"lcSalesno", staff}, {"ldBday", dates.first}, {"ldEday", dates.last}};
    return job;
}

// Asks for no sort order and hands over the rows of sales as they are, so the shape is that table
// and not wageLine.
rt::ReportJob staffRoster(db::Database& database, const db::Span& staff) {
    return {.layout = "rpsaleslist",
            .rows = database.rows(db::from(sales).where(db::within(sales.salesno, staff))),
            .variables = {{"lcBsalesno", staff.first}, {"lcEsalesno", staff.last}},
            .shape = &sales};
}

// The position ties a caption to its Order: index 0 belongs to Date, which is 1, and index 3 to
// StaffProject, which is 4. A new order needs its caption at the matching place.
const QStringList& wageOrders() {
    static const QStringList captions{"依日期", "員工+日期", "工程+日期", "員工+工程"};
    return captions;
}

rt::ReportJob wageReport(db::Database& database, const WageReport& wanted) {
    db::Condition selected = linesWithin(wanted.dates, wanted.staff);
    if (wanted.projects)
        selected &= db::within(qtitem.engeno, *wanted.projects);
    // Only the lines whose work item is on file fall within a range of work items.
    if (wanted.workItems)
        selected &= db::within(worktype.qitemno, *wanted.workItems);
    // Contracts are left-joined, so a line whose project has none stays in the report with a blank
    // project name.
    const db::Query query = joinedLines(selected, wanted.workItems ? WorkItem::OnFile : WorkItem::Optional)
                                .leftJoin(cont1, db::same(cont1.engeno, qtitem.engeno))
                                .orderBy(orderOf(wanted));

    db::Rows lines;
    for (const db::Row& joined : database.rows(query))
        lines.push_back(reportLine(joined).set(wageLine.engename, joined[cont1.engename]));

    rt::ReportJob job{.shape = &wageLine};
    // lcPtype starts blank so that the variable exists for all three kinds; only Lines replaces it
    // below. The project and work item variables exist only when those ranges were asked for.
    job.variables = {{"lcBdayno", wanted.dates.first},
                     {"lcEdayno", wanted.dates.last},
                     {"lcBsalesno", wanted.staff.first},
                     {"lcEsalesno", wanted.staff.last},
                     {"lcPtype", QString()}};
    if (wanted.projects)
        job.variables.insert({{"lcBengeno", wanted.projects->first}, {"lcEengeno", wanted.projects->last}});
    if (wanted.workItems)
        job.variables.insert({{"lcBWKtype", wanted.workItems->first}, {"lcEWKtype", wanted.workItems->last}});

    switch (wanted.kind) {
    case Kind::Lines: {
        // The number picks both layout and caption: ProjectDate is 3, which gives rpdqty3 and the
        // caption at index 2, 工程+日期. It must lie between 1 and 4, or at() is called out of range.
        const int order = static_cast<int>(wanted.order);
        job.layout = "rpdqty" + QString::number(order);
        job.variables["lcPtype"] = wageOrders().at(order - 1);
        job.rows = std::move(lines);
        break;
    }
    case Kind::Totals:
        job.layout = "rpdqtytot";
        job.rows = totalled(lines);
        break;
    case Kind::PerStaff:
        job.layout = "rpsaldqty";
        job.rows = std::move(lines);
        break;
    }
    return job;
}

} // namespace wages
