#include "billing/amounts.h"

#include "data/eg/billing.h"
#include "data/eg/contract.h"
#include "data/eg/receipts.h"
#include "worklines/amounts.h"

namespace billing {
namespace {

using namespace eg;

Decimal billedValue(const db::Row& line) {
    return worklines::LineAmount(debtitem.shipqty, debtitem.saleprice)(line);
}

void addTax(db::Row& bill) {
    bill.set(debt.tax, worklines::taxOn(bill[debt.payamt], bill[debt.taxmark]));
    addUp(bill);
}

void takeSums(db::Row& bill, const db::Rows& lines) {
    Decimal due, amount;
    for (const db::Row& line : lines) {
        due += billedValue(line);
        amount += line[debtitem.debtamt].rounded(rt::decimals().amount);
    }
    bill.set(debt.satamo, due).set(debt.payamt, amount).set(debt.saprice, due - amount);
}

} // namespace

void priceLine(db::Row& line) {
    if (line[debtitem.debtamt].isZero())
        line.set(debtitem.debtamt, billedValue(line));
}

void addUp(db::Row& bill) {
    bill.set(debt.price, (bill[debt.payamt] + bill[debt.tax]).rounded());
}

void deductRetention(db::Row& bill) {
    // A bill whose amount came from an instalment or was typed, with nothing due yet, keeps that amount as its due.
    if (bill[debt.satamo].isZero())
        bill.set(debt.satamo, bill[debt.payamt]);
    bill.set(debt.payamt, bill[debt.satamo] - bill[debt.saprice]);
    addTax(bill);
}

void applyTaxOption(db::Row& bill) {
    if (bill[debt.payamt].isZero() && !bill[debt.price].isZero())
        bill.set(debt.payamt, bill[debt.price]).set(debt.taxmark, worklines::NoTax);
    addTax(bill);
}

void addUpLines(db::Row& bill, const db::Rows& lines) {
    takeSums(bill, lines);
    addTax(bill);
}

void scaleLine(db::Row& line, Decimal percent) {
    line.set(debtitem.debtamt, (line[debtitem.debtamt] * percent / 100).rounded(rt::decimals().amount));
}

void addUpScaledLines(db::Row& bill, const db::Rows& lines) {
    takeSums(bill, lines);
    applyTaxOption(bill);
}

void splitIncludedTax(db::Row& bill) {
    if (bill[debt.taxmark] != worklines::TaxIncluded)
        return;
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
