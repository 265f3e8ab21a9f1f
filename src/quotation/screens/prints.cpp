// The print window of one quotation, and those of the period reports.
#include "worklines/screens/prints.h"
#include "data/eg/codes.h"
#include "data/st/customers.h"
#include "data/st/goods.h"
#include "quotation/periods.h"
#include "quotation/printout.h"
#include "quotation/quotation.h"
#include "quotation/screens/windows.h"
#include "runtime/workstation.h"

namespace quotation {
namespace {

using ui::Gather;
using ui::PrintWindow;

Gather oneQuotation(PrintWindow& ask) {
    ask.givenKey("估價單號", quot.quotno);
    return worklines::openersDocument(ask, documentFields, quotationFigures,
                                      {"標準", "標準+細目", "標準+附件", "標準+細目+附件"}, printout);
}

/// The boxes that every period report begins with.
struct HeaderBoxes {
    // Each initialiser below adds a box to the window, in the order of declaration, so building
    // the struct also lays out the boxes. ask has to stay first, as the others use it.
    PrintWindow& ask;
    ui::Range& dates = ask.dates("估價日期 從", quot.tradedate);
    ui::Range& owners = ask.codes("客戶代號 從", "seekctm", st::ctm.ctmno).startsBlank().queries("outpcsfmt");
    ui::Range& salespeople = ask.codes("業務代號 從", "seekegsales", eg::egsales.salesno);
    ui::Box& project = ask.text("工程名稱", quot.engename);
    ui::Box& contact = ask.text("聯  絡  人", quot.contact);
    ui::Box& telephone = ask.text("電　　話", quot.tel1);
    ui::Box& address = ask.text("地　　址", quot.address);
};

/// The options that follow them.
struct StateOptions {
    PrintWindow& ask;
    // The entry for all comes last, so that choices 1 to 4 stay equal to the values of egflag; 5
    // then means no particular progress.
    ui::Options& progress = ask.options("案件狀態", progressNames + QStringList{"全部"});
    ui::Options& closed = ask.options("結案狀態", {"已結案", "未結案", "全部"});
};

// The closed state is a plain cast of the choice, so the order of the three options has to follow
// the values of worklines::Closed. The progress goes on as the bare number of the choice.
Selection selectionOf(const HeaderBoxes& boxes, const StateOptions& state) {
    return {.dates = boxes.dates.span(),
            .owners = boxes.owners.span(),
            .salespeople = boxes.salespeople.span(),
            .header = {.project = boxes.project.text(),
                       .contact = boxes.contact.text(),
                       .telephone = boxes.telephone.text(),
                       .address = boxes.address.text(),
                       .closed = static_cast<worklines::Closed>(state.closed.chosen())},
            .progress = state.progress.chosen()};
}

Gather linesOfPeriod(PrintWindow& ask) {
    const HeaderBoxes boxes{ask};
    auto& detail = ask.text("細　　目", qitem.edname);
    ask.hint();
    // Built only now, so that the options come after the detail box. Having two structs lets each
    // report put its own boxes between them.
    const StateOptions state{ask};
    auto& level = ask.options("報表格式", {"大項表", "細項表"});
    // boxes and state are locals and have to be copied, as references to them would dangle once
    // this function returns. Copying them copies no box, because their members are references, as
    // are ask, detail and level.
    return [&, boxes, state] {
        // Choice 1, 大項表, takes linesReport and choice 2, 細項表, takes subLinesReport; the same
        // number goes into the job's variables below.
        const auto report = level.chosen() == 1 ? linesReport : subLinesReport;
        rt::ReportJob job = report(ask.database(), selectionOf(boxes, state), detail.text());
        job.variables["lnOpkey3"] = level.chosen();
        return job;
    };
}

Gather goodsOfPeriod(PrintWindow& ask) {
    const HeaderBoxes boxes{ask};
    auto& detail = ask.text("細　　目", qitem.edname);
    ask.hint();
    auto& goods = ask.codes("材料編號 從", "seekgood", st::goods.goodno).startsBlank();
    const StateOptions state{ask};
    return [&, boxes, state] {
        return goodsReport(ask.database(), selectionOf(boxes, state), detail.text(), goods.span());
    };
}

Gather quotationsOfPeriod(PrintWindow& ask) {
    const HeaderBoxes boxes{ask};
    // Unlike the other two period reports, this one starts with a null first date and today as the
    // last, and with the salespeople blank.
    boxes.dates.initially(QDate(), rt::today());
    boxes.salespeople.startsBlank();
    ask.hint();
    const StateOptions state{ask};
    return [&, boxes, state] { return quotationsReport(ask.database(), selectionOf(boxes, state)); };
}

} // namespace

void registerPrints() {
    using ui::Print;
    ui::declare(Print{.name = "pquot", .caption = "報價單列印視窗", .conditions = oneQuotation, .noRows = "S查無資料"});
    ui::declare(
        Print{.name = "pquoti", .caption = "期間估價明細表", .conditions = linesOfPeriod, .noRows = "S無此期間資料"});
    ui::declare(Print{.name = "pgquoti", .caption = "料件估價明細報表", .conditions = goodsOfPeriod, .modal = true});
    ui::declare(Print{.name = "pquotitot", .caption = "期間估價明細總表", .conditions = quotationsOfPeriod});
}

} // namespace quotation
