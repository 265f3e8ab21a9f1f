// The print window of one contract, and those of the period reports.
#include "worklines/screens/prints.h"
#include "contract/periods.h"
#include "contract/printout.h"
#include "contract/screens/windows.h"
#include "data/eg/codes.h"
#include "data/eg/project.h"
#include "data/st/customers.h"
#include "data/st/goods.h"

namespace contract {
namespace {

using ui::Gather;
using ui::PrintWindow;

// Offers the four forms of one contract. The shared code hands its callback the header, lines and
// sub-lines; `withInstalments` adds the instalment rows, which it borrows through `ask` only when
// it is called. It holds `ask` by reference, so the window must outlive the result.
Gather oneContract(PrintWindow& ask) {
    ask.givenKey("工程代號", cont1.engeno);
    const auto withInstalments = [&ask](db::Database& database, worklines::PrintForm form, const db::Row& header,
                                        const db::Rows& lines, const db::Rows& subLines) {
        return printout(database, form, header, lines, subLines, ask.lentRows(citemip));
    };
    return worklines::openersDocument(ask, documentFields, contractFigures,
                                      {"標準", "標準+細項", "標準+附件", "標準+細項+附件"}, withInstalments);
}

enum class Contracts { Main, Added };

/// The conditions that every period report begins with.
class Panel {
public:
    // Only the main contracts attach the `outpcsfmt` query to the customer range. For added ones
    // the range stays without it, and the selection carries `added`.
    explicit Panel(PrintWindow& ask, Contracts contracts = Contracts::Main)
        : m_ask(ask), m_added(contracts == Contracts::Added) {
        if (!m_added)
            m_owners.queries("outpcsfmt");
    }

    // Reads the controls at the moment of the call, so the reports call it inside their gathering
    // function and not while the window is being built.
    Selection selection() const {
        return {.dates = m_dates.span(),
                .owners = m_owners.span(),
                .projects = m_projects.span(),
                .header = {.project = m_project.text(),
                           .contact = m_contact.text(),
                           .telephone = m_telephone.text(),
                           .address = m_address.text(),
                           .closed = static_cast<worklines::Closed>(m_closed.chosen())},
                .salesperson = m_salesperson.text(),
                .state = m_state.chosen(),
                .added = m_added};
    }

private:
    // The box is made before this function runs, as its argument, so hint() follows the creation
    // of the box it is meant for.
    ui::Box& hinted(ui::Box& box) {
        m_ask.hint();
        return box;
    }

    // Must stay the first member: the initialisers below add their conditions through it, one
    // after another in the order of declaration.
    PrintWindow& m_ask;
    bool m_added;
    ui::Range& m_dates = m_ask.dates("簽約日期 從", cont1.tradedate);
    ui::Range& m_owners = m_ask.codes("客戶代號 從", "seekctm", st::ctm.ctmno).startsBlank();
    ui::Range& m_projects = m_ask.codes("工程代號 從", "seekenge", eg::enge.engeno);
    ui::Box& m_project = hinted(m_ask.text("工程名稱", cont1.engename));
    ui::Box& m_contact = hinted(m_ask.text("聯  絡  人", cont1.contact));
    ui::Box& m_telephone = hinted(m_ask.text("電　　話", cont1.tel1));
    ui::Box& m_address = hinted(m_ask.text("地　　址", cont1.address));
    ui::Box& m_salesperson = hinted(m_ask.code("業務代號", "seekegsales", eg::egsales.salesno));
    // The choice for all states comes after the state names, so it does not shift their positions.
    ui::Options& m_state = m_ask.options("合約狀況", stateNames + QStringList{"全部"});
    // The position chosen is cast to worklines::Closed, so the order of these captions must agree
    // with that enumeration.
    ui::Options& m_closed = m_ask.options("結案狀態", {"已結案", "未結案", "全部"});
};

// The kind of contract is a template argument so that each instance has the plain signature that a
// Print entry takes.
template <Contracts contracts>
Gather linesOfPeriod(PrintWindow& ask) {
    const Panel panel(ask, contracts);
    auto& level = ask.options("報表格式", {"大項表", "細項表"});
    // The panel is captured by copy because the local one ends with this function. Copying takes
    // over its references to the window's controls and does not run the member initialisers again,
    // so no condition is added twice. Choice 1 runs linesReport, any other subLinesReport.
    return
        [&, panel] { return (level.chosen() == 1 ? linesReport : subLinesReport)(ask.database(), panel.selection()); };
}

Gather goodsOfPeriod(PrintWindow& ask) {
    const Panel panel(ask);
    auto& goods = ask.codes("材料編號 從", "seekgood", st::goods.goodno).startsBlank();
    return [&, panel] { return goodsReport(ask.database(), panel.selection(), goods.span()); };
}

Gather totalsOfPeriod(PrintWindow& ask) {
    const Panel panel(ask);
    // The captions follow the order of TotalsOrder, to which the chosen position is cast below.
    auto& order = ask.options("排序方式", {"依日期", "依業務+日期"});
    return [&, panel] {
        return totalsReport(ask.database(), panel.selection(), static_cast<TotalsOrder>(order.chosen()));
    };
}

} // namespace

void registerPrints() {
    using ui::Print;
    const QString noRows = "S無此期間資料";
    ui::declare(Print{"pcont1", "合約成交列印視窗", oneContract, "S查無資料"});
    ui::declare(Print{"pcont1i", "期間合約明細報表", linesOfPeriod<Contracts::Main>, noRows});
    // Without a fourth value, this entry and `pgcont1i` leave the message for an empty result to
    // Print's own default.
    ui::declare(Print{"pcont1iadd", "期間合約追加明細表", linesOfPeriod<Contracts::Added>});
    ui::declare(Print{"pgcont1i", "料件合約明細報表", goodsOfPeriod});
    ui::declare(Print{"ptcont1", "期間合約總計報表", totalsOfPeriod, noRows});
}

} // namespace contract
