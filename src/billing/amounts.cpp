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

/// The tax is worked out again only when the amount is no longer `before`, so that a tax loaded or typed for the
/// amount as it stands is kept.
void followAmount(db::Row& bill, Decimal before) {
    bill[debt.payamt] == before ? addUp(bill) : addTax(bill);
}

bool hasBareTotal(const db::Row& bill) {
    return bill[debt.payamt].isZero() && !bill[debt.price].isZero();
}

Decimal billedAmount(const db::Row& line) {
    return line[debtitem.debtamt].rounded(rt::decimals().amount);
}

void takeSums(db::Row& bill, const db::Rows& lines) {
    Decimal due, amount;
    for (const db::Row& line : lines) {
        due += billedValue(line);
        amount += billedAmount(line);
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

void addTax(db::Row& bill) {
    bill.set(debt.tax, worklines::taxOn(bill[debt.payamt], bill[debt.taxmark]));
    addUp(bill);
}

void deductRetention(db::Row& bill) {
    const Decimal before = bill[debt.payamt];
    bill.set(debt.payamt, bill[debt.satamo] - bill[debt.saprice]);
    followAmount(bill, before);
}

void takeRetention(db::Row& bill, Decimal before) {
    if (bill[debt.satamo].isZero())
        bill.set(debt.satamo, bill[debt.payamt] + before);
    deductRetention(bill);
}

void applyTaxOption(db::Row& bill) {
    if (hasBareTotal(bill))
        bill.set(debt.payamt, bill[debt.price]).set(debt.taxmark, worklines::NoTax);
    addTax(bill);
}

void addUpLines(db::Row& bill, const db::Rows& lines) {
    const Decimal before = bill[debt.payamt];
    takeSums(bill, lines);
    followAmount(bill, before);
}

LineFigures figuresOf(const db::Rows& lines) {
    LineFigures figures;
    figures.reserve(lines.size());
    for (const db::Row& line : lines) {
        if (const std::pair figure{billedValue(line), billedAmount(line)};
            !figure.first.isZero() || !figure.second.isZero())
            figures.push_back(figure);
    }
    return figures;
}

void scaleLine(db::Row& line, Decimal percent) {
    line.set(debtitem.debtamt, (line[debtitem.debtamt] * percent / 100).rounded(rt::decimals().amount));
}

void addUpScaledLines(db::Row& bill, const db::Rows& lines) {
    const Decimal before = bill[debt.payamt];
    takeSums(bill, lines);
    hasBareTotal(bill) ? applyTaxOption(bill) : followAmount(bill, before);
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
