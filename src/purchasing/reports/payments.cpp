#include "purchasing/reports/payments.h"

#include "data/st/purchases.h"
#include "data/st/suppliers.h"
#include "platform/db/criteria.h"
#include "purchasing/purchases.h"
#include "runtime/settings.h"
#include "trading/slips.h"

namespace purchasing {

using st::cashotra;
using st::cashout;
using st::inp;
using st::sup;

const TextTable textTable;

namespace {

/// An amount as the table shows it: whole, right-aligned in ten places.
QString amountCell(Decimal amount, int amountDecimals) {
    return amount.rounded(amountDecimals).rounded().toString(0).rightJustified(10);
}

Decimal shownAmount(const QString& cell) {
    return Decimal::leading(cell.trimmed());
}

} // namespace

rt::ReportJob paymentPrint(db::Database& database, const QString& number) {
    const int decimals = rt::decimals().amount;
    const QString padded = number.leftJustified(10);
    const db::Row payment = database.find(cashout.cashino, padded).value_or(db::Row(cashout));
    const QString supplierName = database.lookUp(sup.supname, sup.supno, payment[cashout.supno]);
    const std::array fields{&textTable.field01, &textTable.field02, &textTable.field03, &textTable.field04,
                            &textTable.field05, &textTable.field06, &textTable.field07, &textTable.field08};
    const auto textRow = [&](const QStringList& cells) {
        db::Row row(textTable);
        for (int i = 0; i < cells.size(); ++i)
            row.set(*fields.at(i), cells[i]);
        return row;
    };
    const db::Rows lines = database.rows(
        db::from(cashotra).leftJoin(inp, db::same(inp.tradeno, cashotra.tradeno)).where(cashotra.cashino == padded));
    db::Rows rows;
    std::array<Decimal, 4> totals{};
    if (!lines.empty()) {
        rows.push_back(textRow({"進貨資料", {}, {}, {}, {}, {}, {}, "01"}));
        rows.push_back(textRow({"進貨單號", "進貨日期", "進貨金額", "未收款金額", "本筆折讓金額", "沖帳總額(含折讓)"}));
        for (const db::Row& line : lines) {
            const bool slipFound = !line[inp.tradeno].trimmed().isEmpty();
            QStringList cells{line[cashotra.tradeno]};
            if (slipFound) {
                cells << rt::showDate(line[inp.tradedate]) << amountCell(line[inp.tamount], decimals)
                      << amountCell(trading::balance(line, purchaseSlip), decimals);
            } else {
                cells << QString() << QString() << QString();
            }
            cells << amountCell(line[cashotra.tdis], decimals) << amountCell(line[cashotra.tpay], decimals);
            for (int i = 0; i < 4; ++i)
                totals.at(i) += shownAmount(cells[i + 2]);
            rows.push_back(textRow(cells));
        }
        QStringList sums{"合計", {}};
        for (const Decimal& total : totals)
            sums << amountCell(total, decimals);
        rows.push_back(textRow(sums));
    }
    return {.layout = "rpcashout",
            .rows = std::move(rows),
            .variables = {{"cCashino", padded},
                          {"dDatadate", payment[cashout.datadate]},
                          {"csupno", payment[cashout.supno]},
                          {"csupname", supplierName},
                          {"cCurtype", payment[cashout.curtype]},
                          {"nExrate", payment[cashout.exrate]},
                          {"cMonthsec", payment[cashout.monthsec]},
                          {"nCashpay", payment[cashout.cashpay]},
                          {"nCheckpay", payment[cashout.checkpay]},
                          {"nDispay", payment[cashout.dispay]},
                          {"nPrepay", payment[cashout.prepay]},
                          {"nBackpay", payment[cashout.backpay]},
                          {"nTotpay", payment[cashout.totpay]},
                          {"lcRectot1", static_cast<int>(lines.size())},
                          {"lnTamount", totals[0]},
                          {"lnUppay", totals[1]},
                          {"lnTdis", totals[2]},
                          {"lnTpay", totals[3]}},
            .shape = &textTable};
}

rt::ReportJob paymentList(db::Database& database, const db::Span& dates, const db::Span& suppliers,
                          PaymentListing listing) {
    const bool byDayOnly = listing == PaymentListing::ByDay || listing == PaymentListing::Cheques;
    const db::Order order = byDayOnly ? db::Order{cashout.datadate} : db::Order{cashout.datadate, cashout.supno};
    const QStringList layouts{"rpdaysid", "rpdaysis", "rpdaysig", "rpdaysick"};
    const db::Query payments = db::from(cashout)
                                   .leftJoin(sup, db::same(sup.supno, cashout.supno))
                                   .where(db::within(cashout.datadate, dates) && db::within(cashout.supno, suppliers))
                                   .orderBy(order);
    db::Rows rows = database.rows(payments);
    const int count = static_cast<int>(rows.size()); // the layouts' total counts the payments
    return {
        .layout = layouts.at(static_cast<int>(listing) - 1),
        .rows = std::move(rows),
        .variables = {{"nTotrecno", count},
                      {"lcBsupno", suppliers.first.text().leftJustified(10)},
                      {"lcEsupno", suppliers.last.text().leftJustified(10)},
                      {"lcBdayno", dates.first},
                      {"lcEdayno", dates.last},
                      {"lnPtype", static_cast<int>(listing)}},
    };
}

} // namespace purchasing
