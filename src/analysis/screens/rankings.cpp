// The five print screens of the ranked statistics, on the 統計分析 pad.
#include "analysis/ranking.h"
#include "analysis/screens/registration.h"
#include "data/eg/codes.h"
#include "data/eg/contract.h"
#include "data/ga/departments.h"
#include "data/st/customers.h"
#include "data/st/goods.h"
#include "framework/families/print.h"
#include "runtime/workstation.h"

namespace analysis {
namespace {

using namespace ui;
using eg::cont1;
using eg::egsales;
using eg::engtype;

constexpr auto nothingFound = "S查無資料";

/// From an empty date to today.
Range& dates(PrintWindow& ask, const QString& caption) {
    // The null start date sets no lower bound in RankingSelection, so an untouched range takes
    // everything up to today. Today is evaluated when the conditions are built, not when the
    // report is printed.
    return ask.dates(caption, QDate(), rt::today());
}

/// From a blank code to the greatest one.
Range& codes(PrintWindow& ask, const QString& caption, const QString& picker, const db::Column& key) {
    return ask.codes(caption, picker, key).startsBlank();
}

/// The same, taking any text.
Range& anyCodes(PrintWindow& ask, const QString& caption, const QString& picker, const db::Column& key) {
    // Both ends are opened separately. A bound may then be text that matches no row, which suits a
    // range over names such as etname.
    Range& range = codes(ask, caption, picker, key);
    range.xbeginno.acceptsUnknown();
    range.xendno.acceptsUnknown();
    return range;
}

// For criteria that filter on a single value. Blank means no filter, which the hint tells the
// user.
Box& oneCode(PrintWindow& ask, const QString& caption, const QString& picker, const db::Column& key,
             const QString& hint = "(空白表全部)") {
    Box& box = ask.code(caption, picker, key);
    ask.hint(hint);
    return box;
}

/// The option's number stands for the state; the last option, 全部, for any.
int progressOf(const Options& options, int all) {
    // With `all` = 5, option 4 gives 4 and option 5 gives 0, which RankingSelection takes as no
    // filter. `all` must be the position of the last option, so adding a state means changing it
    // in the call as well as in the option list.
    return options.chosen() == all ? 0 : options.chosen();
}

/// 已結案, 未結案, 全部.
std::optional<int> closingOf(const Options& options) {
    // Option 1 gives 1, option 2 gives 0 and option 3 gives no value. The optional is needed
    // because 0 is itself a state to filter on, unlike in `progress`, where 0 means all.
    if (options.chosen() == 3)
        return std::nullopt;
    return options.chosen() == 1 ? 1 : 0;
}

Options& closing(PrintWindow& ask) {
    // The order of these texts is fixed by closingOf, which tests for positions 1 and 3.
    return ask.options("結案狀態", {"已結案", "未結案", "全部"}, 3);
}

// Delays the reading of the boxes: `selection` is called each time the gather runs, not when the
// screen is built. `which` and the function are held by value, but the window by reference, so the
// gather must not outlive the window.
Gather rankedBy(PrintWindow& ask, Ranked which, std::function<RankingSelection()> selection) {
    return [&ask, which, selection = std::move(selection)] { return ranking(ask.database(), which, selection()); };
}

Gather quotationTypes(PrintWindow& ask) {
    auto& period = dates(ask, "估價日期 從");
    auto& owners = codes(ask, "業主代號 從", "seekctm", st::ctm.ctmno);
    auto& types = anyCodes(ask, "工程種類 從", "seektype", engtype.etname);
    auto& salesperson = oneCode(ask, "業務代號", "seekegsales", egsales.salesno);
    auto& department = oneCode(ask, "部門代號", "seekdept", ga::dept.deptno);
    // The position chosen is the value compared with the stored state, so reordering these texts
    // would change what is selected. 暫停, for example, is 3.
    auto& progress = ask.options("案件狀態", {"成交", "不成交", "暫停", "洽談中", "全部"}, 5);
    auto& closed = closing(ask);
    return rankedBy(ask, Ranked::QuotationTypes, [&] {
        // The members not named here keep their defaults, which set no filter. C++ requires the
        // named ones to stand in the order in which RankingSelection declares them.
        return RankingSelection{.dates = period.span(),
                                .owners = owners.span(),
                                .types = types.span(),
                                .salesperson = salesperson.text(),
                                .department = department.text(),
                                .progress = progressOf(progress, 5),
                                .closing = closingOf(closed)};
    });
}

Gather contractTypes(PrintWindow& ask) {
    auto& period = dates(ask, "簽約日期 從");
    auto& owners = codes(ask, "業主代號 從", "seekctm", st::ctm.ctmno);
    auto& types = anyCodes(ask, "工程種類 從", "seektype", engtype.etname);
    auto& salesperson = oneCode(ask, "業務代號", "seekegsales", egsales.salesno);
    auto& department = oneCode(ask, "部門代號", "seekdept", ga::dept.deptno);
    auto& project = oneCode(ask, "工程代號", "seekcont", cont1.engeno);
    // One state fewer than for quotations, so 全部 is 4 here and progressOf must be given 4; with 5,
    // choosing 全部 would ask for state 4.
    auto& progress = ask.options("合約狀況", {"成交", "取消", "暫停", "全部"}, 4);
    auto& closed = closing(ask);
    return rankedBy(ask, Ranked::ContractTypes, [&] {
        return RankingSelection{.dates = period.span(),
                                .owners = owners.span(),
                                .types = types.span(),
                                .salesperson = salesperson.text(),
                                .department = department.text(),
                                .project = project.text(),
                                .progress = progressOf(progress, 4),
                                .closing = closingOf(closed)};
    });
}

/// The owner and the salesperson statistics ask the same; that of the salespeople takes any salesperson's code.
Gather contractsBy(PrintWindow& ask, Ranked which) {
    auto& period = dates(ask, "簽約日期 從");
    auto& owners = codes(ask, "客戶業主 從", "seekctm", st::ctm.ctmno);
    // Both branches return a Range&, so this binds to the range in the window and copies nothing.
    auto& salespeople = which == Ranked::Salespeople ? anyCodes(ask, "業務代號 從", "seekegsales", egsales.salesno)
                                                     : codes(ask, "業務代號 從", "seekegsales", egsales.salesno);
    auto& department = oneCode(ask, "部門代號", "seekdept", ga::dept.deptno);
    return rankedBy(ask, which, [&] {
        // `progress` stays 0 and `closing` stays empty, so these two statistics set no filter on
        // the state of a contract.
        return RankingSelection{.dates = period.span(),
                                .owners = owners.span(),
                                .salespeople = salespeople.span(),
                                .department = department.text()};
    });
}

Gather goods(PrintWindow& ask) {
    auto& salespeople = codes(ask, "業務代號 從", "seekegsales", egsales.salesno);
    auto& owners = codes(ask, "業主代號 從", "seekctm", st::ctm.ctmno);
    // The local name hides this function inside its own body; `st::goods` is qualified and still
    // means the table.
    auto& goods = codes(ask, "材料編號 從", "seekgood", st::goods.goodno);
    auto& period = dates(ask, "交易日期 從");
    auto& department = oneCode(ask, "部門代號", "seekdept", ga::dept.deptno, "( 空白表全部 )");
    return rankedBy(ask, Ranked::Goods, [&] {
        return RankingSelection{.dates = period.span(),
                                .owners = owners.span(),
                                .salespeople = salespeople.span(),
                                .goods = goods.span(),
                                .department = department.text()};
    });
}

} // namespace

// Each first text is the form set's name, which layoutOf gives with "rp" in front, so the two must
// be changed together.
void registerRankings() {
    declare(Print{"pqtot", "估價工程種類統計表", quotationTypes, nothingFound});
    declare(Print{"pconttot", "合約工程種類統計", contractTypes, nothingFound});
    // The lambda fixes the member, because a declaration's conditions receive only the window.
    declare(Print{"pctmtotc", "業主合約金額統計表", [](PrintWindow& ask) { return contractsBy(ask, Ranked::Owners); },
                  nothingFound});
    declare(Print{"psalestot", "業務合約金額統計表",
                  [](PrintWindow& ask) { return contractsBy(ask, Ranked::Salespeople); }, nothingFound});
    declare(Print{"ptcitemi", "料件合約金額統計", goods, nothingFound});
}

} // namespace analysis
