/*
 * Stores the settings and rows a purchasing test starts from, and fills in purchases and payments
 * through chained calls. Those calls change only the header and lines in memory; the purchasing
 * code gets both at save(). A constructor without a number starts a header with defaults, while
 * one with a number loads the stored header and lines, so two objects can hold the same slip.
 */
#include "firm.h"

namespace test {
namespace {

using db::Row;

Row item(const QString& code, const QString& name, int quantity = 0, int cost = 0) {
    return Row(goods)
        .set(goods.goodno, code)
        .set(goods.goodname, name)
        .set(goods.unit, "支")
        .set(goods.punit1, "箱")
        .set(goods.pquan1, 12)
        .set(goods.quantity, quantity)
        .set(goods.cost, cost);
}

// Called twice for A under P1, so the contract's limit for A is the sum of both rows, 20 + 10 =
// 30.
Row material(const QString& project, const QString& code, int quantity, int price) {
    return Row(eg::citemi)
        .set(eg::citemi.engeno, project)
        .set(eg::citemi.goodno, code)
        .set(eg::citemi.goodname, code + " 材料")
        .set(eg::citemi.unit, "支")
        .set(eg::citemi.tradeqty, quantity)
        .set(eg::citemi.saleprice, price);
}

} // namespace

void foundTradingFirm(ProgramFolder& folder) {
    folder.setToday(tradingDay);
    rt::saved().title = "永和水電工程有限公司";
    rt::setting::dateFormat.set("2");
    rt::Setting{'1', 250, 3}.set("320");
    purchasing::purchaseNumbers.prefixSetting.set("P");
    purchasing::paymentNumbers.prefixSetting.set("K");
    // Nothing is posted here, so the 10 of C are given twice: as the total in goods and as the
    // stock of W1 in dgoods. A, A1 and A10 begin alike, as do P1 and P10, so a match by prefix
    // would mix up their figures.
    folder.store({
        Row(sup)
            .set(sup.supno, "S1")
            .set(sup.supname, "大同五金行")
            .set(sup.tel1, "02-2345-6789")
            .set(sup.debtday, 25)
            .set(sup.paytype, 2)
            .set(sup.payday, 30),
        Row(sup).set(sup.supno, "S2").set(sup.supname, "建國電料").set(sup.paytype, 1),
        item("A", "PVC管 1/2\""),
        item("B", "電線 2.0mm"),
        item("A1", "彎頭"),
        item("A10", "三通"),
        item("C", "開關", 10, 90),
        Row(dgoods).set(dgoods.stno, "W1").set(dgoods.goodno, "C").set(dgoods.quantity, 10),
        Row(stock).set(stock.stno, "W1").set(stock.stname, "總倉"),
        Row(stock).set(stock.stno, "W2").set(stock.stname, "工地倉"),
        Row(eg::cont1).set(eg::cont1.engeno, "P1").set(eg::cont1.engename, "大安大樓水電"),
        Row(eg::cont1).set(eg::cont1.engeno, "P10").set(eg::cont1.engename, "信義廠房"),
        material("P1", "A", 20, 50),
        material("P1", "A", 10, 55),
        material("P1", "A1", 5, 30),
        material("P1", "A10", 3, 20),
        material("P10", "A", 8, 50),
    });
}

Purchase::Purchase(const QString& number) {
    if (number.isEmpty()) {
        // Tax mark 1 adds the 5% on top of the lines: goods for 1000 make a slip of 1050.
        header.startNew();
        set(inp.tradedate, tradingDay).set(inp.taxmark, 1).set(inp.taxrate, 5).set(inp.exrate, 1);
    } else {
        EXPECT_TRUE(header.seek(inp.tradeno == number));
        lines.requery({number});
    }
}

Purchase& Purchase::from(const QString& supplier, const QString& warehouse) {
    return set(inp.supno, supplier).set(inp.stno, warehouse);
}

Purchase& Purchase::line(const QString& code, Decimal quantity, Decimal price) {
    // size() is read before the row goes in, so the first line gets 1.
    lines.append(Row(ipitem)
                     .set(ipitem.line_no, lines.size() + 1)
                     .set(ipitem.goodno, code)
                     .set(ipitem.tradeqty, quantity)
                     .set(ipitem.saleprice, price));
    return *this;
}

Payment::Payment(const QString& number) {
    if (number.isEmpty()) {
        header.startNew();
        set(cashout.datadate, tradingDay).set(cashout.exrate, 1);
    } else {
        EXPECT_TRUE(header.seek(cashout.cashino == number));
        lines.requery({number});
    }
}

Payment& Payment::to(const QString& supplier, Decimal cash, Decimal discount) {
    return set(cashout.supno, supplier).set(cashout.cashpay, cash).set(cashout.dispay, discount);
}

Payment& Payment::settles(const QString& purchase, Decimal total, Decimal discount) {
    // The total includes the discount: 1050 with a discount of 60 pays 990 in money.
    lines.append(Row(cashotra).set(cashotra.tradeno, purchase).set(cashotra.tpay, total).set(cashotra.tdis, discount));
    return *this;
}

Payment& Payment::cheque(const QString& number, Decimal amount) {
    // Adds to the cash given in to(): 100 in cash and a cheque of 400 make a payment of 500.
    return set(cashout.checkno, number).set(cashout.checkpay, amount).set(cashout.cashdate, tradingDay.addDays(30));
}

} // namespace test
