/*
 * Recomputes totals from the stored rows and reports each stored figure that differs as a line of
 * text. An Audit runs the checks against one database and collects their findings in a single
 * list, in the order of the calls, so a failed check does not end the run. discrepancies() needs
 * only the database. tradingDiscrepancies() also needs a StockTaking, which takeStock() has to
 * make beforehand: it adds the movements of the stored slips to that opening and compares the
 * outcome with a second stock-taking.
 */
#include "support/books/books.h"

#include "data/ck/cheques.h"
#include "data/eg/billing.h"
#include "data/eg/contract.h"
#include "data/eg/receipts.h"
#include "data/st/customers.h"
#include "data/st/goods.h"
#include "data/st/purchases.h"
#include "data/st/sales.h"

namespace test {
namespace {

using namespace eg;

// Keeps a reference to the database and reads it anew for each check, so the database must outlive
// it. A check that fails only adds to `found`; nothing is thrown for a wrong figure.
class Audit {
public:
    explicit Audit(db::Database& database) : m_database(database) {}

    db::Rows all(const db::Table& table, const db::Condition& which = {}) const {
        return m_database.rows(db::from(table).where(which));
    }

    // Compares exactly, without a tolerance. `name` only labels the finding: a stored 90 where 100
    // is due gives "name: field is 90, not 100". All four texts go in through one arg() call, so a
    // "%1" inside a name is not taken for a placeholder.
    void expect(const db::Row& row, const QString& name, const db::Number& field, Decimal due) {
        if (row[field] != due)
            found << QString("%1: %2 is %3, not %4").arg(name, field.name(), row[field].toString(), due.toString());
    }

    // Adds a line for each repetition after the first, so a key stored three times is reported
    // twice. The values are compared as a list and joined only for the message: ("a/b", "c") and
    // ("a", "b/c") count as different, though both would print as "a/b/c".
    void expectDistinct(const db::Table& table, const db::Columns& key) {
        std::set<QStringList> seen;
        for (const db::Row& row : all(table)) {
            QStringList values;
            for (const db::Column& field : key)
                values << row.value(field).toString();
            if (!seen.insert(values).second)
                found << table.name() + " has " + values.join('/') + " twice";
        }
    }

    /// Every value of `field`, other than a blank, is some row's `key`.
    void expectKnown(const db::Text& field, const db::Text& key) {
        // Looks up row by row, so a missing key that three rows name gives three lines.
        for (const db::Row& row : all(field.table(), field != "")) {
            if (!m_database.find(key, row[field]))
                found << field.table().name() + " names " + row[field] + ", which " + key.table().name() + " lacks";
        }
    }

    // Open to callers, because tradingDiscrepancies() adds findings of its own between the checks.
    QStringList found;

private:
    db::Database& m_database;
};

} // namespace

QStringList discrepancies(db::Database& database) {
    Audit audit(database);
    for (const db::Row& work : audit.all(citem)) {
        // A line belongs to a work item only when both fields match; `pkno` alone is not relied on
        // to tell the items of different `engeno` apart.
        const db::Rows lines =
            audit.all(debtitem, debtitem.engeno == work[citem.engeno] && debtitem.cpkno == work[citem.pkno]);
        const QString name = work[citem.engeno] + "/" + QString::number(work[citem.pkno]);
        audit.expect(work, name, citem.shipqty, db::sum(lines, debtitem.shipqty));
        audit.expect(work, name, citem.debtamt, db::sum(lines, debtitem.debtamt));
    }
    for (const db::Row& bill : audit.all(debt)) {
        const QString number = bill[debt.debtno];
        const db::Rows lines = audit.all(chitem, chitem.debtno == number);
        audit.expect(bill, number, debt.moneypay, db::sum(lines, chitem.tpay));
        audit.expect(bill, number, debt.discount, db::sum(lines, chitem.tdis));
        // Starts from the bill's stored figures, not from the sums above: a price of 1000 with 700
        // paid and 50 discount leaves 250. A wrong `moneypay` with an `unpay1` that agrees with it
        // therefore gives one finding, not two.
        audit.expect(bill, number, debt.unpay1, bill[debt.price] - bill[debt.moneypay] - bill[debt.discount]);
    }
    for (const db::Row& contract : audit.all(cont1)) {
        const QString project = contract[cont1.engeno];
        const db::Rows receipts = audit.all(egcashin, egcashin.engeno == project);
        // Cash and cheques count together, so receipts with 300 in `cashpay` and 200 in `checkpay`
        // make 500 due. `dispay` stays out of this sum and is held against the discount alone.
        audit.expect(contract, project, cont1.moneypay,
                     db::sum(receipts, egcashin.cashpay) + db::sum(receipts, egcashin.checkpay));
        audit.expect(contract, project, cont1.discount, db::sum(receipts, egcashin.dispay));
    }
    audit.expectDistinct(debt, {debt.debtno});
    // `pkno` may recur under another `debtno`; only the pair has to be unique.
    audit.expectDistinct(debtitem, {debtitem.debtno, debtitem.pkno});
    audit.expectDistinct(egcashin, {egcashin.tradeno});
    audit.expectKnown(debtitem.debtno, debt.debtno);
    audit.expectKnown(citemip.debtno, debt.debtno);
    audit.expectKnown(chitem.tradeno, egcashin.tradeno);
    audit.expectKnown(egcheckin.cashino, egcashin.tradeno);
    audit.expectKnown(egcheckin.checkno, ck::checkin.checkno);
    return audit.found;
}

namespace {

// Builds the key of StockTaking::warehouses. takeStock() and addLines() must both use it, or the
// opening and the movements of one place would land under different keys.
QString place(const QString& warehouse, const QString& item) {
    return warehouse + "/" + item;
}

/// What the stored lines of one kind of slip add to each item and warehouse.
template <class Header, class Line>
void addLines(db::Database& database, const Header& header, const Line& line, int sign, StockTaking& stock) {
    // The warehouse is taken from the slip's header, not from its lines, so the headers are read
    // first. A line whose `tradeno` has no header gets a blank warehouse from operator[], and its
    // quantity lands under "/item".
    std::map<QString, QString> warehouseOf;
    for (const db::Row& slip : database.rows(db::from(header)))
        warehouseOf[slip[header.tradeno]] = slip[header.stno];
    for (const db::Row& row : database.rows(db::from(line))) {
        // The sign makes one function serve both directions: an opening of 10, a line of 5 with
        // sign 1 and a line of 3 with sign -1 leave 12.
        const Decimal quantity = row[line.tradeqty] * sign;
        stock.items[row[line.goodno]] += quantity;
        stock.warehouses[place(warehouseOf[row[line.tradeno]], row[line.goodno])] += quantity;
    }
}

// Adds up the lines by slip in one pass and then compares each slip with its totals, which saves a
// query for each slip.
template <class Header, class Line>
void auditWriteOffs(Audit& audit, const Header& slips, const Line& lines) {
    std::map<QString, std::pair<Decimal, Decimal>> settled; // paid and allowed, by slip
    for (const db::Row& line : audit.all(lines)) {
        // Here `tpay` includes the discount: a line with `tpay` 100 and `tdis` 5 counts as 95 paid
        // and 5 allowed. The `chitem` lines in discrepancies() differ, as their `tpay` is summed
        // whole.
        settled[line[lines.tradeno]].first += line[lines.tpay] - line[lines.tdis];
        settled[line[lines.tradeno]].second += line[lines.tdis];
    }
    for (const db::Row& slip : audit.all(slips)) {
        // A slip that no line names gets a default pair from operator[], so it is still checked,
        // not passed over.
        const auto& [paid, allowed] = settled[slip[slips.tradeno]];
        audit.expect(slip, slip[slips.tradeno], slips.moneypay, paid);
        audit.expect(slip, slip[slips.tradeno], slips.discount, allowed);
    }
}

} // namespace

// Reads the total of an item and its holdings by warehouse from separate tables and derives
// neither from the other, so each can be checked by itself. Rows that share a key are added
// together.
StockTaking takeStock(db::Database& database) {
    StockTaking stock;
    for (const db::Row& item : database.rows(db::from(st::goods)))
        stock.items[item[st::goods.goodno]] += item[st::goods.quantity];
    for (const db::Row& row : database.rows(db::from(st::dgoods)))
        stock.warehouses[place(row[st::dgoods.stno], row[st::dgoods.goodno])] += row[st::dgoods.quantity];
    for (const db::Row& customer : database.rows(db::from(st::ctm)))
        stock.credits[customer[st::ctm.ctmno]] += customer[st::ctm.usecredit];
    return stock;
}

// Counts every stored slip line, sale and receipt, whatever its age. `opening` must therefore date
// from before the first of them, or the earlier ones would be counted twice.
QStringList tradingDiscrepancies(db::Database& database, const StockTaking& opening) {
    Audit audit(database);
    // A copy, since the movements are added to it and operator[] inserts the keys that it lacks.
    StockTaking due = opening;
    addLines(database, st::inp, st::ipitem, 1, due);
    addLines(database, st::outp, st::opitem, -1, due);
    const StockTaking now = takeStock(database);
    for (const auto& [item, quantity] : now.items) {
        if (due.items[item] != quantity)
            audit.found << "goods " + item + " holds " + quantity.toString() + ", not " + due.items[item].toString();
    }
    // Goes over the places that are due, so that one without a `dgoods` row is noticed too. Such a
    // place passes while its due quantity is zero: 5 in and 5 out needs no row, but 5 in and 3 out
    // is reported.
    for (const auto& [where, quantity] : due.warehouses) {
        const auto held = now.warehouses.find(where);
        const Decimal stored = held == now.warehouses.end() ? Decimal() : held->second;
        if (stored != quantity && (held != now.warehouses.end() || !quantity.isZero()))
            audit.found << "dgoods " + where + " holds " + stored.toString() + ", not " + quantity.toString();
    }
    auditWriteOffs(audit, st::inp, st::cashotra);
    auditWriteOffs(audit, st::outp, st::cashtra);

    // Each change of the credit in use is stored in whole units.
    for (const db::Row& sale : audit.all(st::outp))
        due.credits[sale[st::outp.ctmno]] += sale[st::outp.tamount].rounded();
    // Rounded one by one, like the sales: two receipts of 10.4 take off 20, whereas their total of
    // 20.8 would round to 21.
    for (const db::Row& receipt : audit.all(st::cashin))
        due.credits[receipt[st::cashin.ctmno]] -= receipt[st::cashin.totpay].rounded();
    for (const db::Row& customer : audit.all(st::ctm)) {
        const QString code = customer[st::ctm.ctmno];
        if (customer[st::ctm.usecredit] != due.credits[code])
            audit.found << "customer " + code + " uses " + customer[st::ctm.usecredit].toString() + ", not " +
                               due.credits[code].toString();
    }
    audit.expectDistinct(st::outp, {st::outp.tradeno});
    audit.expectDistinct(st::cashin, {st::cashin.cashino});
    audit.expectKnown(st::opitem.tradeno, st::outp.tradeno);
    audit.expectKnown(st::cashtra.cashino, st::cashin.cashino);
    for (const db::Row& receipt : audit.all(st::cashin, st::cashin.checkno != "")) {
        // Counts instead of asking whether a row exists, so that a cheque registered twice is
        // reported as well as one that is absent.
        const qint64 rows =
            database.count(db::from(ck::checkin).where(ck::checkin.checkno == receipt[st::cashin.checkno]));
        if (rows != 1)
            audit.found << "cheque " + receipt[st::cashin.checkno] + " of " + receipt[st::cashin.cashino] + " has " +
                               QString::number(rows) + " register rows";
    }

    audit.expectDistinct(st::inp, {st::inp.tradeno});
    audit.expectDistinct(st::cashout, {st::cashout.cashino});
    audit.expectKnown(st::ipitem.tradeno, st::inp.tradeno);
    audit.expectKnown(st::cashotra.cashino, st::cashout.cashino);
    for (const db::Row& payment : audit.all(st::cashout, st::cashout.checkno != "")) {
        const qint64 rows =
            database.count(db::from(ck::checkout).where(ck::checkout.checkno == payment[st::cashout.checkno]));
        if (rows != 1)
            audit.found << "cheque " + payment[st::cashout.checkno] + " of " + payment[st::cashout.cashino] + " has " +
                               QString::number(rows) + " register rows";
    }
    // The opposite direction: a register row that names a payment must be matched by it. Number
    // and cheque are tested on the same row, so a payment that exists but holds another cheque
    // does not satisfy it.
    for (const db::Row& cheque : audit.all(ck::checkout, ck::checkout.cashino != "")) {
        const db::Condition holder =
            st::cashout.cashino == cheque[ck::checkout.cashino] && st::cashout.checkno == cheque[ck::checkout.checkno];
        if (!database.exists(db::from(st::cashout).where(holder)))
            audit.found << "cheque " + cheque[ck::checkout.checkno] + " names " + cheque[ck::checkout.cashino] +
                               ", which does not hold it";
    }
    return audit.found;
}

} // namespace test
