// The wage prints: the piece counts of each staff member, the staff roster, and the three period wage reports.
#include "data/eg/contract.h"
#include "data/sa/employees.h"
#include "data/sa/wages.h"
#include "framework/controls/stopkey.h"
#include "framework/families/print.h"
#include "runtime/messages.h"
#include "wages/reports/wagelists.h"
#include "wages/screens/registration.h"

namespace wages {
namespace {

using namespace ui;
using eg::cont1;
using sa::qtitem;
using sa::qty;
using sa::sales;
using sa::worktype;
using Kind = WageReport::Kind;

/// `pqty`: one report for each staff member who has lines in the ranges, until F4 is pressed between two of them.
class PieceCountPrint : public PrintWindow {
public:
    explicit PieceCountPrint(const Opening& opening) : PrintWindow(opening, "期間員工計件數量表") {
        // Opened from the voucher, whose right to adjust it follows; the voucher says 0 where it has none.
        if (!arguments()[0].isBlank() && arguments()[0].number().isZero())
            panel.prgsetbtn.hide();
        const db::Query staffOnLines = db::from(qtitem).orderBy({qtitem.salesno});
        const auto staffAt = [&](const db::Query& query) {
            return database().first(query).value_or(db::Row(qtitem))[qtitem.salesno];
        };
        m_staff.initially(staffAt(staffOnLines), staffAt(staffOnLines.reversed()));
        add(slabel("[F4中斷列印]"));
        arrange();
    }

private:
    void run(const rt::PrintRequest& request) override {
        const QStringList staff = staffWithLines(database(), m_dates.span(), m_staff.span());
        if (staff.isEmpty())
            return rt::inform("無此薪資資料");
        StopKey stop;
        for (const QString& code : staff) {
            if (stop.pressed())
                return;
            rt::xReport2(request, pieceCounts(database(), code, m_dates.span()));
        }
    }

    Range& m_dates = dates("查詢期間 從", qty.tradedate);
    Range& m_staff = codes("員工代號 從", "seeksales", sales.salesno);
};

/// What the three period wage reports ask; each has the dates and the staff, and some the rest.
Gather wageConditions(PrintWindow& ask, Kind kind) {
    auto& dates = ask.dates(kind == Kind::PerStaff ? "工作期間 從" : "查詢期間 從", qtitem.tradedate);
    auto& staff = ask.codes("員工代號 從", "seeksales", sales.salesno);
    Range* projects = kind == Kind::PerStaff ? nullptr : &ask.codes("工程代號 從", "seekcona", cont1.engeno);
    Range* workItems =
        kind == Kind::Lines ? &ask.codes("工作項目 從", "seekwktype", worktype.qitemno).startsBlank() : nullptr;
    Options* order = kind == Kind::Lines ? &ask.options("排序方式", wageOrders()) : nullptr;
    return [&ask, &dates, &staff, projects, workItems, order, kind] {
        WageReport wanted{.kind = kind, .dates = dates.span(), .staff = staff.span()};
        if (projects)
            wanted.projects = projects->span();
        if (workItems)
            wanted.workItems = workItems->span();
        if (order)
            wanted.order = static_cast<WageReport::Order>(order->chosen());
        return wageReport(ask.database(), wanted);
    };
}

Gather rosterConditions(PrintWindow& ask) {
    auto& staff = ask.codes("員工代號 從", "seeksales", sales.salesno).startsBlank();
    return [&] { return staffRoster(ask.database(), staff.span()); };
}

} // namespace

void registerPrints() {
    registerScreen<PieceCountPrint>("pqty");
    declare(Print{"psaleslist", "員工名冊明細報表", rosterConditions});
    const QString nothingFound = "W查無資料!";
    const auto wages = [](Kind kind) { return [kind](PrintWindow& ask) { return wageConditions(ask, kind); }; };
    declare(Print{"pdqty", "期間日薪薪資明細表", wages(Kind::Lines), nothingFound, true});
    declare(Print{"pdqtytot", "期間日薪薪資統計表", wages(Kind::Totals), nothingFound, true});
    declare(Print{"psaldqty", "員工日薪薪資個表", wages(Kind::PerStaff), nothingFound, true});
}

} // namespace wages
