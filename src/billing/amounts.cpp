/*
 * Computes the amounts of a bill, a receipt and a contract from the fields of one row, without
 * touching the database. The figures of a bill form a chain: the lines give the due and the
 * retention, these give the payment, then the tax, the total and the open rest. Each figure reads
 * fields that an earlier one fills, so their order matters.
 */
#include "billing/amounts.h"

#include "data/eg/billing.h"
#include "data/eg/contract.h"
#include "data/eg/receipts.h"
#include "worklines/amounts.h"

namespace billing {

using namespace eg;

void priceLine(db::Row& line) {
    // A zero amount counts as missing; any other amount is kept, even if it differs from quantity
    // times price.
    if (line[debtitem.debtamt].isZero())
        line.set(debtitem.debtamt, dueOfLine(line));
}

Decimal dueOfLine(const db::Row& line) {
    return worklines::LineAmount(debtitem.shipqty, debtitem.saleprice)(line);
}

Decimal billedOfLine(const db::Row& line) {
    return line[debtitem.debtamt].rounded(rt::decimals().amount);
}

const rt::Figures billFigures{
    {debt.satamo, "應請金額", rt::sumOf(debtitem, dueOfLine), rt::typable},
    {debt.saprice, "保留款額",
     rt::sumOf(debtitem, [](const db::Row& line) { return dueOfLine(line) - billedOfLine(line); }), rt::typable},
    {debt.payamt, "本次請款", [](const db::Row& bill) { return bill[debt.satamo] - bill[debt.saprice]; }, rt::typable},
    {debt.tax, "外加稅金", [](const db::Row& bill) { return worklines::taxOn(bill[debt.payamt], bill[debt.taxmark]); },
     rt::typable},
    {debt.price, "請款合計", [](const db::Row& bill) { return (bill[debt.payamt] + bill[debt.tax]).rounded(); }},
    {debt.unpay1, "本單未收", openRest},
};

void takeRetention(db::Row& bill, Decimal amount, Decimal retention) {
    // An amount of 1000 with a retention of 100 gives a due of 1100, so that due less retention is
    // 1000 again.
    if (bill[debt.satamo].isZero())
        bill.set(debt.satamo, amount + retention);
}

bool takeBareTotal(db::Row& bill, Decimal total) {
    if (!bill[debt.payamt].isZero() || total.isZero())
        return false;
    // The tax option changes with the amounts because `billFigures` works the tax out from it.
    bill.set(debt.payamt, total).set(debt.tax, 0).set(debt.taxmark, worklines::NoTax);
    return true;
}

void scaleLine(db::Row& line, Decimal percent) {
    // The percentage applies to the present amount, so 80 percent taken twice leaves 64 percent of
    // it.
    line.set(debtitem.debtamt, (line[debtitem.debtamt] * percent / 100).rounded(rt::decimals().amount));
}

void splitIncludedTax(db::Row& bill) {
    if (bill[debt.taxmark] != worklines::TaxIncluded)
        return;
    // The tax is the remainder rather than a rounded product, so both parts always add up to the
    // total: with two decimals, 1000 splits into 952.38 and 47.62.
    const Decimal untaxed = (bill[debt.price] / 1.05_d).rounded(rt::decimals().amount);
    bill.set(debt.payamt, untaxed).set(debt.tax, bill[debt.price] - untaxed);
}

Decimal settled(const db::Row& bill) {
    return bill[debt.moneypay] + bill[debt.discount];
}

Decimal openRest(const db::Row& bill) {
    return bill[debt.price] - settled(bill);
}

Decimal moneyOf(const db::Row& receipt) {
    return receipt[egcashin.cashpay] + receipt[egcashin.checkpay];
}

Decimal totalOf(const db::Row& receipt) {
    return moneyOf(receipt) + receipt[egcashin.dispay];
}

Decimal writtenOff(const db::Row& contract) {
    return contract[cont1.moneypay] + contract[cont1.discount];
}

Decimal outstanding(const db::Row& contract) {
    return contract[cont1.tamount] - contract[cont1.preamount] - writtenOff(contract);
}

} // namespace billing
