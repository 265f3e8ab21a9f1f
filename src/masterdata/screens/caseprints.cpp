// The print screens over customer cases, and the case picker. No menu leads to them.
#include "data/eg/project.h"
#include "data/st/customers.h"
#include "framework/families/picklist.h"
#include "framework/families/print.h"
#include "masterdata/cases.h"
#include "masterdata/screens/groups.h"
#include "runtime/workstation.h"

namespace masterdata {
namespace {

using eg::ctmcase;
using eg::ctmhist;
using st::ctm;

// prepareCases() runs before the query is made, as it does in the other functions here that read
// cases. The argument is a starting point and not an exact match: given B05, the list holds B05
// and B07 but not A99.
ui::Listing casesFrom(const db::Arguments& given) {
    prepareCases(rt::database());
    return db::from(ctmcase).where(ctmcase.bookno >= given[0]).orderBy({ctmcase.bookno});
}

// A case stores the codes of its customer and project, so both names are looked up in their own
// tables.
ui::Cells caseCells() {
    return {{"案件代號", ctmcase.bookno},
            ui::lookedUp("客戶名稱", ctm.ctmname, ctm.ctmno, ctmcase.ctmno),
            ui::lookedUp("工程名稱", eg::enge.engename, eg::enge.engeno, ctmcase.engeno)};
}

// Builds the box now and returns the function that gathers the rows later. That function refers to
// `ask` and `code`, so it must not outlive the window, and it reads the code as it stands when
// printing starts.
ui::Gather caseConditions(ui::PrintWindow& ask) {
    prepareCases(ask.database());
    auto& code = ask.givenKey("案件代號", ctmcase.bookno);
    return [&]() -> rt::ReportJob { return {.layout = "rpctmcase", .rows = caseSheets(ask.database(), code.text())}; };
}

ui::Gather progressConditions(ui::PrintWindow& ask) {
    prepareCases(ask.database());
    auto& period = ask.dates("洽談日期 從", ctmhist.recdate);
    auto& book = ask.code("案件代號", "seekccase", ctmcase.bookno);
    ask.hint();
    auto& project = ask.code("工程代號", "seekenge", eg::enge.engeno);
    ask.hint();
    auto& customer = ask.code("客戶代號", "seekctm", ctm.ctmno);
    ask.hint();
    ask.add(ask.shownName("業主名稱", customer, ctm.ctmname));

    // The criteria are used twice: caseProgress() filters by them, and the layout receives them as
    // variables. The braces fill the filter by position, so period, case, project and customer
    // must keep this order.
    return [&]() -> rt::ReportJob {
        return {.layout = "rpctmhist",
                .rows = caseProgress(ask.database(), {period.span(), book.text(), project.text(), customer.text()}),
                .variables = {{"ldBdayno", period.first()},
                              {"ldEdayno", period.last()},
                              {"lcBookno", book.text()},
                              {"lcEngeno", project.text()},
                              {"lcCtmno", customer.text()}},
                .shape = &progressLine};
    };
}

} // namespace

void declareCasePrints() {
    // progressConditions() refers to this picker by the name "seekccase".
    ui::declare(ui::PickList{.name = "seekccase", .caption = "案件選擇視窗", .rows = casesFrom, .cells = caseCells});
    ui::declare(ui::Print{
        .name = "pctmcase",
        .caption = "客戶案件資料列印",
        .conditions = caseConditions,
        .noRows = "S查無資料",
        .modal = true,
    });
    ui::declare(ui::Print{.name = "pctmhist", .caption = "期間案件進度明細表", .conditions = progressConditions});
}

} // namespace masterdata
