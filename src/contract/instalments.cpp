/*
 * Fills, prices and checks the payment schedule of a contract. priceFromRate() works out amount
 * and tax, applyRate() decides whether that should happen, and addsUp() compares the taxed sums
 * with the header's total. The functions change only the rows or the buffer passed to them.
 */
#include "contract/instalments.h"

#include "data/eg/billing.h"
#include "data/eg/contract.h"
#include "worklines/amounts.h"

namespace contract {

using eg::citemip;
using eg::cont1;

void fillFromBillingItem(db::Database& database, db::Row& instalment) {
    using eg::paysec;
    const auto item = database.find(paysec.payno, instalment[citemip.payno]);
    // An unknown billing code leaves the instalment as it is.
    if (!item)
        return;
    if (instalment[citemip.payrate].isZero())
        instalment.set(citemip.payrate, (*item)[paysec.payrate]);
    if (instalment.value(citemip.rem).isBlank())
        instalment.set(citemip.rem, (*item)[paysec.paynote]);
}

void priceFromRate(db::Row& instalment, const db::Row& header) {
    // The rate is a percentage: 30 on a contract of 250000 gives 75000. The tax is worked out from
    // the rounded amount, not from the raw product.
    const Decimal amount = (header[cont1.amount] * instalment[citemip.payrate] / 100).rounded(rt::decimals().amount);
    instalment.set(citemip.payamt, amount).set(citemip.paytax, worklines::taxOn(amount, header[cont1.taxmark]));
}

void applyRate(db::Row& instalment, const db::Row& header) {
    if (instalment[citemip.payrate].isZero() || instalment[citemip.payamt].isZero())
        priceFromRate(instalment, header);
}

Decimal amountWithTax(const db::Row& instalment) {
    return (instalment[citemip.payamt] + instalment[citemip.paytax]).rounded(rt::decimals().amount);
}

bool addsUp(const db::Rows& schedule, const db::Row& header) {
    if (schedule.empty() || schedule.front().value(citemip.secno).isBlank())
        return true;
    Decimal total;
    for (const db::Row& instalment : schedule)
        total += amountWithTax(instalment);
    // The comparison is exact, so rounding counts: with no tax, no decimals and a total of 101,
    // four rates of 25 give 4 x 25 = 100, and the schedule fails.
    return total == header[cont1.tamount];
}

void tidySchedule(db::Buffer& schedule) {
    schedule.removeIf(
        [](const db::Row& row) { return row.value(citemip.secno).isBlank() && row[citemip.payamt].isZero(); });
    // Numbering after the removal runs from 1 without gaps.
    schedule.editAll([number = 0](db::Row& row) mutable { row.set(citemip.line_no, ++number); });
    schedule.setCurrentIndex(0);
}

} // namespace contract
