#include "support/books/books.h"

#include "data/ck/cheques.h"
#include "data/eg/billing.h"
#include "data/eg/contract.h"
#include "data/eg/receipts.h"

namespace test {
namespace {

using namespace eg;

class Audit {
public:
    explicit Audit(db::Database& database) : m_database(database) {}

    db::Rows all(const db::Table& table, const db::Condition& which = {}) const {
        return m_database.rows(db::from(table).where(which));
    }

    void expect(const db::Row& row, const QString& name, const db::Number& field, Decimal due) {
        if (row[field] != due)
            found << QString("%1: %2 is %3, not %4").arg(name, field.name(), row[field].toString(), due.toString());
    }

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
        for (const db::Row& row : all(field.table(), field != "")) {
            if (!m_database.find(key, row[field]))
                found << field.table().name() + " names " + row[field] + ", which " + key.table().name() + " lacks";
        }
    }

    QStringList found;

private:
    db::Database& m_database;
};

} // namespace

QStringList discrepancies(db::Database& database) {
    Audit audit(database);
    for (const db::Row& work : audit.all(citem)) {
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
        audit.expect(bill, number, debt.unpay1, bill[debt.price] - bill[debt.moneypay] - bill[debt.discount]);
    }
    for (const db::Row& contract : audit.all(cont1)) {
        const QString project = contract[cont1.engeno];
        const db::Rows receipts = audit.all(egcashin, egcashin.engeno == project);
        audit.expect(contract, project, cont1.moneypay,
                     db::sum(receipts, egcashin.cashpay) + db::sum(receipts, egcashin.checkpay));
        audit.expect(contract, project, cont1.discount, db::sum(receipts, egcashin.dispay));
    }
    audit.expectDistinct(debt, {debt.debtno});
    audit.expectDistinct(debtitem, {debtitem.debtno, debtitem.pkno});
    audit.expectDistinct(egcashin, {egcashin.tradeno});
    audit.expectKnown(debtitem.debtno, debt.debtno);
    audit.expectKnown(citemip.debtno, debt.debtno);
    audit.expectKnown(chitem.tradeno, egcashin.tradeno);
    audit.expectKnown(egcheckin.cashino, egcashin.tradeno);
    audit.expectKnown(egcheckin.checkno, ck::checkin.checkno);
    return audit.found;
}

} // namespace test
