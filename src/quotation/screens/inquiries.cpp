// The query, the report and the item picker of engineering inquiries. No menu leads to them; scripts open them by name.
#include "quotation/inquiries.h"

#include "data/eg/contract.h"
#include "data/eg/inquiries.h"
#include "data/eg/project.h"
#include "data/st/customers.h"
#include "data/st/suppliers.h"
#include "framework/families/picklist.h"
#include "framework/families/print.h"
#include "framework/families/query.h"
#include "framework/grid/grid.h"
#include "framework/grid/table.h"
#include "quotation/screens/windows.h"
#include "runtime/settings.h"
#include "runtime/workstation.h"
#include "worklines/screens/cells.h"

#include <QHeaderView>

namespace quotation {
namespace {

using eg::cont1;
using eg::egsqitem;
using eg::egsquot;
using st::sup;
using ui::Cell;

void askForInquiry(ui::QueryWindow& ask) {
    // Called before the boxes on egsquot are built. The report and the picker below make the same
    // call before they read these tables, and a new window on them needs it too.
    ensureInquiryTables(ask.database());
    auto& number = ask.code("詢價單號", "seekegsq");
    auto& project = ask.equal("工程代號", egsquot.engeno).picks("seekcont", cont1.engeno).warnsOnly();
    ask.add(ask.shownName("工程名稱", project.box(), cont1.engename));
    ask.add(ask.shownName("工程地址", project.box(), cont1.address));
    auto& dates = ask.period("查詢建檔日期範圍", egsquot.datadate, rt::today(), rt::today());
    // The two lock each other: a number closes the project and the period, while a project closes
    // the number alone. A search therefore goes either by number, or by project and period
    // together.
    number.locks({project, dates}).locksOnLeaving();
    project.locks({number}).locksOnLeaving();
}

ui::Cells hitCells() {
    return {{"詢價單號", egsquot.tradeno},
            {"建檔日期", egsquot.datadate},
            ui::lookedUp("工程地址", cont1.address, cont1.engeno, egsquot.engeno),
            {"工程代號", egsquot.engeno},
            ui::lookedUp("工程名稱", cont1.engename, cont1.engeno, egsquot.engeno)};
}

void makeRowsTaller(ui::PickListWindow& list) {
    QHeaderView& rows = *list.grid.view().verticalHeader();
    // The multiplication comes first because these are whole numbers: 30 * 5 / 4 gives 37, whereas
    // 5 / 4 on its own would be 1 and leave the rows at 30.
    rows.setDefaultSectionSize(rows.defaultSectionSize() * 5 / 4);
}

ui::Gather inquiriesOfPeriod(ui::PrintWindow& ask) {
    ensureInquiryTables(ask.database());
    auto& filed = ask.dates("建檔日期 從", egsquot.datadate);
    auto& projects = ask.codes("工程代號 從", "seekenge", eg::enge.engeno);
    auto& suppliers = ask.codes("廠商代號 從", "seeksup", sup.supno);
    auto& due = ask.dates("收件止日 從", egsquot.rcdate);
    auto& quoted = ask.dates("估價日期 從", egsqitem.tradedate);
    auto& item = ask.text("發包項目", egsqitem.goodname);
    ask.hint();
    auto& majorItem = ask.text("大        項", egsqitem.ekname).picks("seekkind");
    auto& type = ask.text("工程種類", egsqitem.etname).picks("seektype");
    auto& detail = ask.text("細        目", egsqitem.edname).picks("seekdeti");
    auto& owner = ask.code("客戶業主", "seekctm", st::ctm.ctmno);
    // Capturing by reference holds here because each name is itself a reference, to a box or to
    // the window, so no local of this function is kept. The boxes are read when the lambda runs
    // and not when it is made, so the report gets the conditions as they stand then.
    return [&] {
        return inquiriesReport(ask.database(), {.filed = filed.span(),
                                                .projects = projects.span(),
                                                .suppliers = suppliers.span(),
                                                .due = due.span(),
                                                .quoted = quoted.span(),
                                                .item = item.text(),
                                                .majorItem = majorItem.text(),
                                                .type = type.text(),
                                                .detail = detail.text(),
                                                .owner = owner.text()});
    };
}

/// `egsquotadd`. Its third argument is the inquiry's number, and its opener edits an outsourcing order. It answers "OK"
/// once it has filled that order.
class InquiryPicker : public ui::FormSet {
public:
    // The order is looked up while the members are initialised, so an opener that has no order to
    // lend stops the window before a line is loaded.
    explicit InquiryPicker(const ui::Opening& opening)
        : FormSet(opening, "詢價明細選擇視窗", ui::Mode::Edit), m_inquiry(opening.arguments[2].text()),
          m_order(orderOf(opening.opener)) {
        setModal(true);
        setAdjustName("Scr_stdforms");
        ensureInquiryTables(database());
        // The loading must come before the ticks: the query sorts by sortno, and tickAll then
        // overwrites that same field with 0. From here on the item numbers are gone from this
        // buffer, and only the sequence of the lines still reflects them.
        m_lines.load(database().rows(db::from(egsqitem).where(egsqitem.tradeno == m_inquiry).orderBy({tick})));
        tickAll(false);

        ui::Grid& grid = ui::xbrowse(*this, m_lines, cells()).fixedLines();
        // The first line decides for all. With ticks 0, 1, 1 the button ticks every line; with 1,
        // 0, 0 it clears every line. The test for an empty list stands first, so at(0) is not
        // reached without a line.
        grid.with(button("全選&A", [this] { tickAll(!m_lines.empty() && m_lines.at(0)[tick].isZero()); }))
            .atEnd(sureButton([this] { confirm(); }))
            .atEnd(button("結束", [this] { answer({}); }).abandonsInput())
            .atEnd(quitButton());
        form({ui::grown(grid)});
    }

private:
    // Static, because it runs while the object is still being built and may use none of its
    // members. It asks the opener for three buffers in turn and throws at the first that is
    // missing, or at once when there is no opener.
    static OutsourcingOrder orderOf(const FormSet* opener) {
        const auto lent = [opener](const db::Table& table) -> db::Buffer& {
            if (db::Buffer* buffer = opener ? opener->bufferOf(table) : nullptr)
                return *buffer;
            throw Error("詢價明細只能由發包單畫面選取");
        };
        return {lent(eg::egowork), lent(eg::egowitem), lent(eg::egowitmi)};
    }

    ui::Cells cells() const {
        // The product is not rounded here; 3 at 12.345 gives 37.035, and the cell's format alone
        // sets the decimals that are shown.
        const auto unrounded = [](const db::Row& line) { return line[egsqitem.tradeqty] * line[egsqitem.saleprice]; };
        return {Cell("選擇", tick).tick(),
                Cell("工程種類", egsqitem.etname).places(9).readOnly(),
                Cell("大項", egsqitem.ekname).places(9).readOnly(),
                Cell("細目", egsqitem.edname).places(14).readOnly(),
                Cell("發包項目", egsqitem.goodname).places(12).readOnly(),
                worklines::quantityCell("詢價數量", egsqitem.tradeqty).readOnly(),
                Cell("單位", egsqitem.unitname).readOnly(),
                worklines::priceCell("單價", egsqitem.saleprice).readOnly(),
                Cell("總價", ui::Format::number(rt::decimals().amount), unrounded),
                Cell("廠商代號", egsqitem.supno),
                ui::lookedUp("廠商名稱", sup.supname, sup.supno, egsqitem.supno).places(12),
                Cell("報價日期", egsqitem.tradedate),
                Cell("備註", egsqitem.ddesc).places(9)};
    }

    void tickAll(bool ticked) {
        m_lines.editAll([&](db::Row& line) { line.set(tick, ticked ? 1 : 0); });
    }

    void confirm() {
        // This is a copy, so erasing the unticked lines leaves the list on the screen whole. The
        // lines that go to fillOrder still hold the tick, 1, in sortno and not their item number,
        // so only their sequence tells their order. If fillOrder throws, the answer "OK" is not
        // given.
        db::Rows ticked = m_lines.rows();
        std::erase_if(ticked, [this](const db::Row& line) { return line[tick].isZero(); });
        fillOrder(database(), m_inquiry, std::move(ticked), m_order);
        answer("OK");
    }

    const db::Number& tick = egsqitem.sortno; // once the lines are in order, their item number serves as the tick
    const QString m_inquiry;
    const OutsourcingOrder m_order;
    db::Buffer m_lines{egsqitem};
};

} // namespace

void registerInquiryWindows() {
    // The query reaches its result list by name, so list has to equal the name of the PickList
    // that follows.
    ui::declare(ui::Query{.name = "egsqsfmt",
                          .caption = "工程詢價查詢視窗",
                          .key = egsquot.tradeno,
                          .criteria = askForInquiry,
                          .list = "lookegsq",
                          .search = ui::Query::Search::AllGiven,
                          .order = {egsquot.datadate},
                          .formSet = "egbdsfmt"});
    ui::declare(ui::PickList{.name = "lookegsq",
                             .caption = "工程詢價資料查詢瀏覽視窗",
                             .cells = hitCells,
                             .onQuit = ui::Nothing::Blank,
                             .setUp = makeRowsTaller});
    ui::declare(ui::Print{.name = "pegsquoti", .caption = "期間工程詢價明細表", .conditions = inquiriesOfPeriod});
    ui::registerScreen<InquiryPicker>("egsquotadd");
}

} // namespace quotation
