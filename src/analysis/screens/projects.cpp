// The print screens of one project or a range of projects: profit, purchases against sales, cost and purchases.
#include "analysis/goodsflow.h"
#include "analysis/jobcost.h"
#include "analysis/profit.h"
#include "analysis/purchases.h"
#include "analysis/screens/registration.h"
#include "analysis/screens/windows.h"
#include "data/eg/codes.h"
#include "data/eg/contract.h"
#include "data/eg/quotation.h"
#include "data/st/customers.h"
#include "data/st/goods.h"
#include "data/st/purchases.h"
#include "runtime/messages.h"
#include "runtime/workstation.h"

namespace analysis {
namespace {

using namespace ui;
using eg::cont1;

constexpr auto nothingFound = "S查無資料";

/// The project box over every contract, and the "..." button of the contract query over all of them.
Box& anyContract(PrintWindow& ask) {
    Box& code = ask.code("工程代號", "seekcona", cont1.engeno);
    // A pick without an answer leaves the typed code as it was.
    code.with(ask.button("...",
                         [&ask, &code] {
                             if (const auto answer = ask.pick("contsfmtall"))
                                 code.setValue(*answer);
                         })
                  .needs("contsfmtall"));
    return code;
}

QString projectOf(const Box& code) {
    // Only the test trims: a code of spaces counts as missing, while other text is passed on as
    // typed. The throw comes before the query runs, because callers evaluate this first.
    if (code.text().trimmed().isEmpty())
        throw NothingToPrint("W工程代號未輸入!");
    return code.text();
}

// Turns an absent job into a message. A job that is present but has no rows passes through
// unchanged.
rt::ReportJob found(std::optional<rt::ReportJob> job) {
    if (!job)
        throw NothingToPrint("S無此查詢資料");
    // Without the move the rows would be copied, since the dereferenced optional is an lvalue.
    return std::move(*job);
}

// Adds the boxes once and returns a closure that reads them each time it runs, so a print takes
// the values then on screen. The closure outlives this call: it may hold references to the boxes,
// but never to a plain local value. The other condition functions follow the same pattern.
Gather profitConditions(PrintWindow& ask) {
    auto& number = ask.code("估價單號", "seekquot", eg::quot.quotno);
    auto& materials = ask.tick("細目利潤");
    return [&] {
        if (number.text().trimmed().isEmpty())
            throw NothingToPrint("S報價單號未輸入，請確認");
        return quotationProfit(ask.database(), number.text(),
                               materials.isChecked() ? ProfitOf::Materials : ProfitOf::WorkLines);
    };
}

Gather goodsFlowConditions(PrintWindow& ask) {
    auto& project = anyContract(ask);
    auto& withoutTax = ask.tick("未稅");
    auto& period = ask.dates("查詢期間 從", QDate(), rt::today());
    return [&] {
        return found(goodsBoughtAndSold(ask.database(), projectOf(project), period.span(), withoutTax.isChecked()));
    };
}

Gather costConditions(PrintWindow& ask) {
    auto& project = anyContract(ask);
    auto& format = ask.options("報表格式", {"標準", "格式二"});
    return [&] {
        const QString code = projectOf(project);
        // Options count from 1, so 標準 casts to 1 and 格式二 to 2, and CostFormat must keep those
        // numbers. `ptempcomma` is read by name at each run, which picks up a value set after the
        // window was built.
        return found(projectCost(
            ask.database(), code,
            {.format = static_cast<CostFormat>(format.chosen()), .commas = ask.property("ptempcomma").toBool()}));
    };
}

Range& categories(PrintWindow& ask) {
    Range& range = ask.codes("單據類別 從", "seekegtkind", eg::egtkind.tkindno).startsBlank();
    // Each end is a box of its own, so both need the permission to take a code outside the table.
    range.xbeginno.acceptsUnknown();
    range.xendno.acceptsUnknown();
    return range;
}

Gather costLineConditions(PrintWindow& ask) {
    auto& dates = ask.dates("查詢期間 從", st::inp.tradedate);
    auto& projects = ask.codes("工程代號 從", "seekcona", cont1.engeno).queries("contsfmt");
    auto& customers = ask.codes("客戶代號 從", "seekctm", st::ctm.ctmno).startsBlank().queries("outpcsfmt");
    auto& kinds = categories(ask);
    return [&] {
        rt::ReportJob job =
            costLinesByCategory(ask.database(), {dates.span(), projects.span(), customers.span(), kinds.span()});
        // This screen is declared without a no-rows text, so the message has to come from here.
        if (job.rows.empty())
            rt::msgbox(nothingFound); // and the report runs on no rows
        return job;
    };
}

// The key is a name column, so the selection receives names for type, major item and detail, not
// codes.
Box& nameBox(PrintWindow& ask, const QString& caption, const QString& picker, const db::Column& name) {
    Box& box = ask.code(caption, picker, name);
    ask.hint();
    return box;
}

Gather purchaseStatusConditions(PrintWindow& ask) {
    auto& dates = ask.dates("簽約期間 從", cont1.tradedate).startsBlank();
    auto& projects = ask.codes("工程代號 從", "seekcona", cont1.engeno).startsBlank().queries("contsfmt");
    auto& kinds = categories(ask);
    auto& goods = ask.codes("料件代號 從", "seekgood", st::goods.goodno).startsBlank();
    auto& type = nameBox(ask, "工程種類", "seektype", eg::engtype.etname);
    auto& major = nameBox(ask, "大        項", "seekkind", eg::engkind.ekname);
    auto& detail = nameBox(ask, "細        項", "seekdeti", eg::engdeti.edname);
    return [&] {
        return contractPurchaseStatus(ask.database(), {.dates = dates.span(),
                                                       .projects = projects.span(),
                                                       .categories = kinds.span(),
                                                       .goods = goods.span(),
                                                       .type = type.text(),
                                                       .majorItem = major.text(),
                                                       .detail = detail.text()});
    };
}

Gather periodPurchaseConditions(PrintWindow& ask) {
    auto& project = ask.code("工程代號", "seekcont", cont1.engeno);
    auto& name = ask.text("工程名稱", cont1.engename).locked();
    // Leaving the box looks up the trimmed code and overwrites the locked name. The name is for
    // display: the gather below reads only the project box and the period.
    project.onLeave([&ask, &project, &name] {
        name.setValue(ask.database().lookUp(cont1.engename, cont1.engeno, project.text().trimmed()).trimmed());
        ask.refresh();
    });
    auto& period = ask.dates("進貨期間 從", rt::today(), rt::today());
    return [&] {
        if (project.text().trimmed().isEmpty())
            throw NothingToPrint("W請輸入工程代號");
        return purchasesAroundPeriod(ask.database(), project.text(), period.span());
    };
}

} // namespace

void registerProjectReports() {
    declare(Print{.name = "pqprofit",
                  .caption = "報價利潤預估表",
                  .conditions = profitConditions,
                  .noRows = "W無此資料",
                  .modal = true});
    declare(Print{"pengtot2", "貨品進銷統計表", goodsFlowConditions, "S查無此工程資料!"});
    const Print cost{"pengtot", "工程個表分析表", costConditions};
    // Needs its own factory because costConditions reads `ptempcomma`, which CostWindow declares.
    // Where no such property exists, Qt returns an invalid QVariant and toBool gives false. `cost`
    // is captured by value since the factory outlives this function.
    registerScreen("pengtot", [cost](const Opening& opening) { return std::make_unique<CostWindow>(opening, cost); });
    declare(Print{"pdaytkcost", "工程成本類別明細表", costLineConditions});
    declare(Print{"pgconi", "合約進貨狀況表", purchaseStatusConditions, nothingFound});
    declare(Print{"ptegio", "工程進貨應付總計", periodPurchaseConditions});
}

} // namespace analysis
