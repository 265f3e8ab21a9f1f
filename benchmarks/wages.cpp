// Whether saving a wage voucher and printing a month's wage totals cost more as the firm's wage lines pile up.
// Links: test_office test_data wages
#include "harness/firm.h"

#include "data/sa/employees.h"
#include "data/sa/wages.h"
#include "runtime/reports/runner.h"
#include "wages/reports/wagelists.h"
#include "wages/vouchers.h"

#include "platform/report/pages.h"

using namespace sa;
using bench::codeOf;

namespace {

constexpr int staffCount = 50;
constexpr int linesInTheMonth = 500; // so that the month's report is the same in either firm
constexpr int timesPerTrial = 5;
const QDate theMonth(2026, 6, 1);

/// Fifty staff members, each paid on one voucher of fifty lines a day: the last 500 lines in June, the rest before.
void fill(db::Transaction& transaction, int lines) {
    for (int member = 0; member < staffCount; ++member)
        transaction.insert(db::Row(sales).set(sales.salesno, codeOf('S', member)).set(sales.salesname, "員工"));
    transaction.insert(db::Row(worktype).set(worktype.qitemno, "W1").set(worktype.qitemname, "點工"));
    for (int i = 0; i < lines; ++i) {
        const int voucher = i / staffCount;
        const int fromEnd = lines - i - 1;
        const QDate date = fromEnd < linesInTheMonth ? theMonth.addDays(fromEnd / staffCount)
                                                     : theMonth.addDays(-1 - fromEnd / staffCount);
        if (i % staffCount == 0)
            transaction.insert(db::Row(qty).set(qty.tradeno, codeOf('Q', voucher)).set(qty.tradedate, date));
        transaction.insert(db::Row(qtitem)
                               .set(qtitem.tradeno, codeOf('Q', voucher))
                               .set(qtitem.tradedate, date)
                               .set(qtitem.salesno, codeOf('S', i % staffCount))
                               .set(qtitem.qitemno, "W1")
                               .set(qtitem.tradeqty, 1)
                               .set(qtitem.saleprice, 1500)
                               .set(qtitem.tax, 90));
    }
}

void expectDone(const rt::Outcome& outcome) {
    if (!outcome)
        throw Error(outcome.message);
}

/// A new voucher of fifty lines, saved and then saved again as an edit.
void saveVoucher() {
    db::Record header(rt::database(), qty_v);
    db::Buffer lines(rt::database(), qtitem_v);
    header.startNew();
    header.set(qty.tradedate, theMonth);
    lines.append(wages::bulkLines(rt::database(), {codeOf('S', 0), codeOf('S', staffCount - 1), "W1", 1500}, theMonth));
    expectDone(wages::saveVoucher(header, lines));
    lines.editAll([](db::Row& line) { line.set(qtitem.tradeqty, 2); });
    expectDone(wages::saveVoucher(header, lines));
}

/// The totals of June for every staff member, gathered and laid out in pages.
void printMonthsTotals() {
    const rt::ReportJob job = wages::wageReport(rt::database(), {.kind = wages::WageReport::Kind::Totals,
                                                                 .dates = {theMonth, theMonth.addMonths(1).addDays(-1)},
                                                                 .staff = {"", codeOf('S', staffCount)},
                                                                 .projects = db::Span{"", ""}});
    if (job.rows.size() != staffCount)
        throw Error("the month's totals were not found");
    if (rt::layOut(job).pages.empty())
        throw Error("the totals were not laid out");
}

bench::Trial repeating(const std::function<void()>& work) {
    return [work] {
        wages::voucherNumbers.modeSetting.set("0");
        return bench::timeOf([&] {
            for (int i = 0; i < timesPerTrial; ++i)
                work();
        });
    };
}

} // namespace

void bench::measure() {
    const Growth lines([](int count) { return Firm([=](db::Transaction& transaction) { fill(transaction, count); }); });
    lines.compare("save_wage_voucher", repeating(saveVoucher));
    lines.compare("print_wage_totals", repeating(printMonthsTotals));
}
