/*
 * Reads a contract's instalments and work lines and turns them into bill fields and bill lines.
 * Rows are copied by field name first, and the fields that mean something else on a bill are set
 * afterwards. Only `numberLines` gives out line keys; lines made here start with key 0 and wait
 * for it.
 */
#include "billing/loading.h"

#include "billing/amounts.h"
#include "data/eg/billing.h"
#include "data/eg/contract.h"
#include "worklines/amounts.h"

namespace billing {

using namespace eg;

db::Rows instalmentsOf(db::Database& database, const QString& project) {
    return database.rows(db::from(citemip)
                             .leftJoin(cont1, db::same(cont1.engeno, citemip.engeno))
                             .leftJoin(paysec, db::same(paysec.payno, citemip.payno))
                             .where(citemip.engeno == project)
                             .orderBy({citemip.secno}));
}

// The row must be joined with cont1, as `instalmentsOf` returns it, because the tax option comes
// from the contract.
void takeInstalment(db::Row& bill, const db::Row& instalment) {
    bill.set(debt.secno, instalment[citemip.secno])
        .set(debt.sename, instalment[citemip.sename])
        .set(debt.payno, instalment[citemip.payno])
        .set(debt.satamo, instalment[citemip.payamt])
        .set(debt.saprice, 0)
        .set(debt.payamt, instalment[citemip.payamt])
        .set(debt.tax, instalment[citemip.paytax])
        .set(debt.taxmark, instalment[cont1.taxmark].toInt());
}

db::Query workLine(const QString& project, int key) {
    return db::from(citem).where(citem.engeno == project && citem.pkno == key);
}

db::Rows unbilledWorkLines(db::Database& database, const QString& project) {
    db::Rows lines = database.rows(citem_v.query({project}));
    // Work lines billed beyond the contract stay in: with 100 in the contract and 110 billed,
    // `lineForRestOf` offers a line of -10.
    std::erase_if(lines, [](const db::Row& line) { return line[citem.tradeqty] == line[citem.shipqty]; });
    return lines;
}

db::Row lineForRestOf(const db::Row& work) {
    // The amount is what the whole line is worth less what was billed, not the remaining quantity
    // at its price. Of 10 at 100 with 4 billed for 350, the new line has 6 for 650.
    return db::Row(debtitem)
        .copyByName(work)
        .set(debtitem.pkno, 0)
        .set(debtitem.cpkno, work[citem.pkno])
        .set(debtitem.shipqty, work[citem.tradeqty] - work[citem.shipqty])
        .set(debtitem.debtamt, worklines::LineAmount(citem.tradeqty, citem.saleprice)(work) - work[citem.debtamt]);
}

bool isDescribed(const db::Row& line) {
    return !(line[debtitem.etname] + line[debtitem.ekname] + line[debtitem.edname]).trimmed().isEmpty();
}

void describeLine(db::Database& database, const QString& project, db::Row& line) {
    if (isDescribed(line))
        return;
    const std::optional<db::Row> work = database.first(workLine(project, line[debtitem.cpkno]));
    if (!work)
        return;
    // The copy by name also overwrites the line's key, quantity and amount with the work line's,
    // so these and the unit are put back from here.
    const db::Row typed = line;
    line.copyByName(*work);
    for (const db::Column& own : db::Columns{debtitem.pkno, debtitem.unitname, debtitem.shipqty, debtitem.debtamt})
        line.setValue(own, typed.value(own));
}

void numberLines(db::Row& bill, db::Rows& lines) {
    int last = bill[debt.imaxno];
    for (const db::Row& line : lines)
        last = std::max(last, line[debtitem.pkno]);
    // Key 0 counts as taken, so lines without a key get one. With an `imaxno` of 5 and the keys 0,
    // 3, 3, the lines end up with 6, 3, 7 and `imaxno` becomes 7.
    std::set<int> used{0};
    for (db::Row& line : lines) {
        if (!used.insert(line[debtitem.pkno]).second)
            line.set(debtitem.pkno, ++last);
    }
    bill.set(debt.imaxno, last);
}

} // namespace billing
