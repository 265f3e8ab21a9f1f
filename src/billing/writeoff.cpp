/*
 * Spreads a receipt's discount and money over bills that still have an unpaid rest.
 * linesForOpenBills gives the lines to fill, writeOff fills them from two pools that takeFrom
 * draws down, and surplus and lineTotal read the result.
 */
#include "billing/writeoff.h"

#include "billing/amounts.h"
#include "data/eg/billing.h"
#include "data/eg/receipts.h"
#include "runtime/settings.h"

namespace billing {
namespace {

using namespace eg;

Decimal takeFrom(Decimal& left, Decimal room) {
    // An overpaid bill has negative room, so the pool grows: 100 against -30 takes -30 and leaves
    // 130. A pool at zero stays there, whatever the room.
    const Decimal taken = left.isZero() ? left : std::min(left, room);
    left -= taken;
    return taken;
}

} // namespace

db::Rows linesForOpenBills(db::Database& database, const QString& project, const QString& customer) {
    // Given the customer too, or asked for the stored order, the engine would walk far more than the project's bills.
    const db::Query open = db::from(debt).where(debt.unpay1 != 0);
    const db::Condition ofCustomer = customer.isEmpty() ? db::Condition() : debt.ctmno == customer;
    db::Rows bills =
        database.rows(project.isEmpty() ? open.where(ofCustomer).orderBy({debt.ctmno, debt.tradedate})
                                        : open.where(db::begins(debt.engeno, project)).orderBy({debt.engeno}));
    // The query by project leaves the customer out, so its rows are narrowed here.
    std::erase_if(bills, [&](const db::Row& bill) { return !ofCustomer.matches(bill); });
    std::ranges::sort(bills, {}, &db::Row::id);

    db::Rows lines;
    for (const db::Row& bill : bills)
        lines.push_back(db::Row(chitem).set(chitem.debtno, bill[debt.debtno]));
    return lines;
}

void writeOff(db::Database& database, const db::Row& receipt, db::Buffer& lines) {
    const bool isEmpty = totalOf(receipt).isZero();
    Decimal discount = isEmpty ? 0 : receipt[egcashin.dispay];
    Decimal money = isEmpty ? 0 : moneyOf(receipt);
    lines.editAll([&](db::Row& line) {
        // Cleared first, so that a line without a stored bill ends at zero and a second run starts
        // afresh.
        line.set(chitem.tdis, 0).set(chitem.tpay, 0);
        const QString number = line[chitem.debtno];
        if (const auto bill = number.isEmpty() ? std::nullopt : database.find(debt.debtno, number)) {
            line.set(chitem.tdis, takeFrom(discount, openRest(*bill)));
            // Money gets the room that the discount left: a rest of 100 with 30 of discount takes
            // at most 70 of money.
            line.set(chitem.tpay, takeFrom(money, openRest(*bill) - line[chitem.tdis]));
        }
    });
}

Decimal surplus(const db::Row& receipt, const db::Rows& lines) {
    return totalOf(receipt) - db::sum(lines, chitem.tdis) - db::sum(lines, chitem.tpay);
}

Decimal lineTotal(const db::Row& line) {
    // Each part is rounded before the sum: at no decimals, 1.4 and 1.4 give 2, not 3.
    return line[chitem.tdis].rounded(rt::decimals().amount) + line[chitem.tpay].rounded(rt::decimals().amount);
}

void estimateCashDate(db::Row& cheque) {
    cheque.set(egcheckin.pcashdate, cheque[egcheckin.cashdate].addDays(cheque[egcheckin.cashday].toInt()));
}

} // namespace billing
