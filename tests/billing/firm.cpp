/*
 * Builds the firm that the billing tests run on, and fills in bills and receipts the way a clerk
 * would. foundFirm stores the whole firm in one call; Bill and Receipt then keep a header and its
 * line buffers in memory, and what a test puts in them reaches the data only through save. Both
 * start blank or from a stored number, and their setters return the object so that calls can be
 * chained.
 */
#include "firm.h"

#include "data/ga/departments.h"

namespace test {
namespace {

using db::Row;
using st::ctm;

Row workLine(const QString& project, int key, const QString& name, int quantity, int price) {
    return Row(citem)
        .set(citem.engeno, project)
        .set(citem.pkno, key)
        .set(citem.sortno, key)
        .set(citem.etname, "水電工程")
        .set(citem.edname, name)
        .set(citem.unitname, "式")
        .set(citem.tradeqty, quantity)
        .set(citem.saleprice, price);
}

// The rate is a percentage of E1's 20,000: 6,000 / 200 = 30 and 14,000 / 200 = 70. The tax of 300
// and 700 adds up to the contract's 1,000. The divisions are on integers, so an amount that is no
// multiple of 200 loses its remainder.
Row instalment(const QString& phase, const QString& name, int amount) {
    return Row(citemip)
        .set(citemip.engeno, "E1")
        .set(citemip.ctmno, "C1")
        .set(citemip.secno, phase)
        .set(citemip.sename, name)
        .set(citemip.payno, "P1")
        .set(citemip.payrate, amount / 200)
        .set(citemip.payamt, amount)
        .set(citemip.paytax, amount / 20);
}

} // namespace

void foundFirm(ProgramFolder& folder) {
    folder.setToday(workingDay);
    rt::saved().title = "永和水電工程有限公司";
    rt::setting::dateFormat.set("2");
    rt::Setting{'1', 250, 3}.set("000");
    rt::Setting{'4', 2, 6}.set("0R0D00");
    // A2 goes in before A1, and the tests' expected lists of instalments have them in this order.
    folder.store({
        Row(ctm).set(ctm.ctmno, "C1").set(ctm.ctmname, "大安建設").set(ctm.idno, "12345675"),
        Row(ctm).set(ctm.ctmno, "C10").set(ctm.ctmname, "信義營造"),
        Row(ga::dept).set(ga::dept.deptno, "01").set(ga::dept.deptname, "工務部"),
        Row(paysec).set(paysec.payno, "P1").set(paysec.payname, "工程款"),
        Row(ck::account)
            .set(ck::account.accno, "B1")
            .set(ck::account.accname, "第一銀行")
            .set(ck::account.bkaccno, "123-45-678901"),
        Row(cont1)
            .set(cont1.engeno, "E1")
            .set(cont1.engename, "大安大樓水電")
            .set(cont1.address, "台北市大安路1號")
            .set(cont1.ctmno, "C1")
            .set(cont1.deptno, "01")
            .set(cont1.taxmark, 1)
            .set(cont1.amount, 20000)
            .set(cont1.tax, 1000)
            .set(cont1.tamount, 21000),
        Row(cont1).set(cont1.engeno, "E2").set(cont1.engename, "信義廠房").set(cont1.ctmno, "C10"),
        workLine("E1", 1, "配管", 10, 1000),
        workLine("E1", 2, "配線", 4, 2500),
        workLine("E2", 1, "插座", 5, 100),
        instalment("A2", "完工", 14000),
        instalment("A1", "簽約", 6000),
    });
}

Bill::Bill(const QString& number) {
    if (number.isEmpty()) {
        header.startNew();
        header.set(debt.tradedate, workingDay);
    } else {
        // A number that is not found is recorded as a failure but does not stop the test.
        EXPECT_TRUE(header.seek(debt.debtno == number));
        lines.requery({number});
    }
}

// The customer comes from the project, so a second call with another project moves the bill to
// that contract's customer as well. Lines and instalment stay as they were.
Bill& Bill::of(const QString& project, Decimal amount) {
    const QString owner = rt::database().lookUp(cont1.ctmno, cont1.engeno, project);
    set(debt.ctmno, owner).set(debt.ctmname, rt::database().lookUp(ctm.ctmname, ctm.ctmno, owner));
    return set(debt.engeno, project).set(debt.payamt, amount);
}

Bill& Bill::line(int workLine, Decimal quantity, Decimal amount) {
    lines.append(
        Row(debtitem).set(debtitem.cpkno, workLine).set(debtitem.shipqty, quantity).set(debtitem.debtamt, amount));
    return *this;
}

Receipt::Receipt(const QString& number) {
    if (number.isEmpty()) {
        header.startNew();
        header.set(egcashin.datadate, workingDay);
    } else {
        EXPECT_TRUE(header.seek(egcashin.tradeno == number));
        lines.requery({number});
        cheques.requery({number});
    }
}

Receipt& Receipt::of(const QString& project, Decimal cash, Decimal discount) {
    set(egcashin.ctmno, rt::database().lookUp(cont1.ctmno, cont1.engeno, project));
    return set(egcashin.engeno, project).set(egcashin.cashpay, cash).set(egcashin.dispay, discount);
}

Receipt& Receipt::pays(const QString& bill, Decimal money, Decimal discount) {
    lines.append(Row(chitem).set(chitem.debtno, bill).set(chitem.tpay, money).set(chitem.tdis, discount));
    return *this;
}

Receipt& Receipt::cheque(const QString& number, Decimal amount) {
    cheques.append(Row(egcheckin).set(egcheckin.checkno, number).set(egcheckin.amount, amount));
    // The sum builds up: cheques of 10 and 20 give 30. Removing a row from the buffer later does
    // not lower it.
    return set(egcashin.checkpay, header[egcashin.checkpay] + amount);
}

} // namespace test
