/*
 * Lays down the small firm that the sales tests trade in, and builds sales and receipts for them.
 * The setters of Sale and Receipt fill a header row and a set of lines and return the object, so
 * that calls can be chained up to save(). A document built with a number loads the stored one
 * instead of starting afresh. The figures stored here are the base of the sums in the tests, so
 * changing a price or a quantity changes what those must expect.
 */
#include "firm.h"

namespace test {
namespace {

using db::Row;

Row item(const QString& code, const QString& name, int list) {
    return Row(goods)
        .set(goods.goodno, code)
        .set(goods.goodname, name)
        .set(goods.unit, "支")
        .set(goods.listprice, list);
}

} // namespace

void foundSalesFirm(ProgramFolder& folder) {
    folder.setToday(salesDay);
    rt::saved().title = "永和水電工程有限公司";
    rt::setting::dateFormat.set("2");
    rt::Setting{'1', 250, 3}.set("320");
    sales::saleNumbers.prefixSetting.set("S");
    sales::receiptNumbers.prefixSetting.set("R");
    // The 10 pieces of A stand both in goods and in the dgoods row of W1, and the two have to
    // agree. B and Z are given no quantity, so selling B warns of the safety stock at once.
    folder.store({
        Row(ctm)
            .set(ctm.ctmno, "C1")
            .set(ctm.ctmname, "信義建設")
            .set(ctm.tel1, "02-2720-1234")
            .set(ctm.addresss, "10048台北市中正區忠孝西路一段1號")
            .set(ctm.debtday, 25)
            .set(ctm.paytype, 2)
            .set(ctm.payday, 30)
            .set(ctm.outside, 3),
        Row(ctm).set(ctm.ctmno, "C2").set(ctm.ctmname, "大安水電行").set(ctm.paytype, 1),
        item("A", "PVC管 1/2\"", 100)
            .set(goods.scost, 60)
            .set(goods.cost, 70)
            .set(goods.quantity, 10)
            .set(goods.safeqty, 2)
            .set(goods.lastout, QDate(2024, 6, 20)),
        item("B", "電線 2.0mm", 50).set(goods.listprice3, 40),
        item("Z", "折扣", 0),
        Row(dgoods).set(dgoods.stno, "W1").set(dgoods.goodno, "A").set(dgoods.quantity, 10),
        Row(stock).set(stock.stno, "W1").set(stock.stname, "總倉"),
        Row(stock).set(stock.stno, "W2").set(stock.stname, "工地倉"),
    });
}

Sale::Sale(const QString& number) {
    // A new sale adds 5 percent tax unless a test sets otherwise, so a line of 100 totals 105.
    // With a number, a missing sale fails the test but does not stop it.
    if (number.isEmpty()) {
        header.startNew();
        set(outp.tradedate, salesDay).set(outp.taxmark, 1).set(outp.taxrate, 5).set(outp.exrate, 1);
    } else {
        EXPECT_TRUE(header.seek(outp.tradeno == number));
        lines.requery({number});
    }
}

Sale& Sale::to(const QString& customer, const QString& warehouse) {
    return set(outp.ctmno, customer).set(outp.stno, warehouse);
}

Sale& Sale::line(const QString& code, Decimal quantity, Decimal price, Decimal cost) {
    // The number is worked out before the line is added, so the first line gets 0 + 1 = 1.
    lines.append(Row(opitem)
                     .set(opitem.line_no, lines.size() + 1)
                     .set(opitem.goodno, code)
                     .set(opitem.tradeqty, quantity)
                     .set(opitem.saleprice, price)
                     .set(opitem.cost, cost));
    return *this;
}

Receipt::Receipt(const QString& number) {
    if (number.isEmpty()) {
        header.startNew();
        set(cashin.datadate, salesDay).set(cashin.exrate, 1);
    } else {
        EXPECT_TRUE(header.seek(cashin.cashino == number));
        lines.requery({number});
    }
}

Receipt& Receipt::from(const QString& customer, Decimal cash, Decimal discount) {
    return set(cashin.ctmno, customer).set(cashin.cashpay, cash).set(cashin.dispay, discount);
}

Receipt& Receipt::settles(const QString& sale, Decimal total, Decimal discount) {
    lines.append(Row(cashtra).set(cashtra.tradeno, sale).set(cashtra.tpay, total).set(cashtra.tdis, discount));
    return *this;
}

// The cheque sits in the header, so a second call replaces the first one. Its cashdate is 30 days
// after the receipt's own date.
Receipt& Receipt::cheque(const QString& number, Decimal amount) {
    return set(cashin.checkno, number).set(cashin.checkpay, amount).set(cashin.cashdate, salesDay.addDays(30));
}

} // namespace test
