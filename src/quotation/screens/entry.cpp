// `quot`: the screen on which a quotation is written.
#include "framework/families/entry.h"

#include "data/eg/codes.h"
#include "data/ga/departments.h"
#include "data/st/customers.h"
#include "framework/controls/aids.h"
#include "framework/controls/documentnumber.h"
#include "framework/families/following_figures.h"
#include "quotation/quotation.h"
#include "quotation/screens/windows.h"
#include "runtime/messages.h"
#include "worklines/amounts.h"
#include "worklines/screens/attachments.h"
#include "worklines/screens/cells.h"
#include "worklines/screens/grid.h"
#include "worklines/screens/header.h"
#include "worklines/screens/prompts.h"
#include "worklines/screens/sublines.h"

namespace quotation {
namespace {

using namespace worklines;
using ui::Cell;

/// The materials of a work line.
SubLinesWindow materialsWindow() {
    // The same description serves twice: openSubLines opens the window with it, and registerEntry
    // names the sub-line fields from it. A cell changed here therefore reaches both.
    return {
        .name = "quoti",
        .quantityCaption = "估價數量",
        .unitCaption = "\\",
        .amountCaption = "估價總價",
        .sorts = true,
        .lastCells = {priceCell("單位成本", qitemi.cost), amountCell("總成本", qitemi.tradeqty, qitemi.cost),
                      Cell("成本說明", qitemi.costrem).places(10).endsLine()},
    };
}

// Members are built in the order of their declaration. m_document has to stand before m_figures,
// which takes the address of its lines, and before m_grid, because workLines() hands the document
// to the grid. Moved below them, it would be used before it is built.
class QuotationScreen : public ui::Entry {
public:
    explicit QuotationScreen(const ui::Opening& opening)
        : Entry(opening, "估價單處理系統", eg::quot_v, quot.quotno), m_document{documentFields, header,
                                                                                lines(eg::qitem_v),
                                                                                lines(eg::qitemi_v)},
          m_key(numbering, fgetkey("估價單號", quot.quotno).recordKey("seekquot"),
                ui::withCalendarButton(getkey("估價日期", quot.tradedate)), "估價日期未輸入"),
          m_grid(workLines()) {
        setPlacement(ui::Placement::Maximised);
        // These three names must match the ones under which registerFinders and registerPrints
        // declare their windows, as nothing but the text links them.
        searchWith("quotsfmt");
        browseWith("lookquotbrs");
        printWith("pquot");
        toolbar.add(button("匯入&N", [this] { importLines(); }).picture("document-import").whileEditing());
        toolbar.add(button("種類&T", [this] { loadDetails(); }).picture("view-list-tree").whileEditing());
        toolbar.add(button("複製&V", [this] { copyAnother(); }).picture("zqcopy.bmp").whileEditing())
            .tip("按此鈕可拷貝已存在資料");
        m_grid.atEnd(totalBox(*this, "估價小計", quot.amount))
            .atEnd(totalBox(*this, "外加稅金", quot.tax))
            .atEnd(totalBox(*this, "估價總計", quot.tamount));
        form({toolbars("CH05"), headerFields(), ui::grown(m_grid)});
    }

private:
    // What the screen shows

    ui::Item headerFields() {
        ui::Box& owner = ownerBox(*this, m_document);
        ui::Box& salesperson = fgetkey("業務代號", quot.salesno).picks("seekegsales", eg::egsales.salesno);
        return ui::fields({
            {m_key.number, m_key.date, owner, shownName("客戶名稱", owner, st::ctm.ctmname).span(2)},
            {getkey("工程名稱", quot.engename).span(2), getkey("聯   絡  人", quot.contact),
             getkey("電        話", quot.tel1), getkey("傳        真", quot.fax1)},
            {getkey("工程地址", quot.address).span(2), salesperson,
             shownName("業務名稱", salesperson, eg::egsales.salesname),
             fgetkey("部門代號", quot.deptno).picks("seekdept", ga::dept.deptno)},
            {textget("備       註", quot.rem).lines(2).span(2),
             fgetkey("單據類別", quot.tkindno).picks("seekegtkind", eg::egtkind.tkindno), attachedDocument().span(2)},
            {taxOptions(*this, documentFields.header).span(2), opkey("案件進度", quot.egflag, progressNames).span(2),
             ui::row({chkbox("已結案", quot.clsmark).labelled("結案狀態"), ui::stretch(),
                      button("詳細備註&B", [this] { showRemarks(*this, header); }).compact().noTabStop()})},
        });
    }

    ui::Box& attachedDocument() {
        ui::Box& path = getkey("附件檔", quot.docfile).document().tip("點兩下可開EXCEL檔");
        // path is itself a reference, so the lambda captures the box and not a local of this
        // method, and can run after the method has returned. Outside the editing modes the button
        // only warns.
        const auto open = [this, &path] { isEditing() ? path.lookUp() : rt::warn("增修模式下才能執行!"); };
        return path.with(button({}, open).picture("x-office-spreadsheet").named("Image1"));
    }

    ui::Grid& workLines() {
        const auto openDetail = [this] {
            showDetail(*this, "quot2", "估價工程細目視窗", m_document.lines, qitem.edname);
        };
        return lineGrid(
            *this, m_document,
            {.refusesUnknownUnits = true,
             .openDetail = openDetail,
             .openSubLines = [this] { openSubLines(); },
             .openAttachments = [this] { openAttachments(); },
             .lastCells = {Cell("識別序", qitem.pkno).places(4).readOnly(), priceCell("單位成本", qitem.cost),
                           amountCell("總成本", qitem.tradeqty, qitem.cost)}});
    }

    // New and save

    void startedNew() override {
        header.set(quot.taxmark, static_cast<int>(NoTax));
        m_key.startNew();
    }

    // Only a new quotation has its date checked here; an edited one passes without it. The check
    // comes before finishLines, so a save that it stops leaves the lines as the user typed them,
    // empty ones included.
    bool prepareSave() override {
        if (mode() == ui::Mode::Add && !m_key.hasDate())
            return false;
        finishLines(m_document);
        return true;
    }

    ui::Outcome store() override { return quotation::save(header, m_document.lines, m_document.subLines); }

    void saveRefused(const ui::Outcome& outcome) override {
        // The outcome is recognised by its text alone, so save() has to return this very constant
        // for the user to be taken back to the number.
        if (outcome.message == numberTaken)
            m_key.refocusTaken();
    }

    // Filling the lines

    void importLines() {
        const auto file = askImportFile(*this);
        // The order of the conditions matters: a user who cancels the choice of a file is not
        // asked about deletion, and the question comes only when there are numbered lines to lose.
        // Answering no leaves the document untouched.
        if (!file || (m_document.hasNumberedLines() && !rt::ask("此估價單已有資料,是否刪除重新抓入")))
            return;
        m_grid.runTool([&] { takeImportedLines(m_document, readLines(*file, documentFields.line)); });
    }

    void loadDetails() {
        // When the user gives up, this is empty and addDetails still runs: it adds nothing, but
        // drops the blank lines and numbers the rest.
        const db::Rows details = chooseDetails(*this);
        m_grid.runTool([&] { addDetails(m_document, details); });
    }

    void copyAnother() {
        // Copying brings no number with it, so the user has to enter one first.
        if (m_key.number.value().isBlank())
            return rt::inform("請先輸入估價單號");
        // Here a single line of whatever kind brings up the question, while importLines asks only
        // about numbered lines.
        if (!m_document.lines.empty() && !rt::ask("明細已有資料，是否刪除重新帶入"))
            return;
        // An empty number means that the user quit or typed nothing but blanks. For a number that
        // is not on file copyFrom throws, and the document stays unchanged.
        if (const QString source = askSourceNumber(*this); !source.isEmpty())
            copyFrom(database(), source, m_document);
    }

    // The windows of a line

    void openSubLines() {
        // The price is worked out only when the window reports true, and a price that the line
        // already has is kept.
        if (editSubLines(*this, materialsWindow(), m_document))
            priceFromSubLines(m_document);
    }

    void openAttachments() {
        // If the window is open already, it comes to the front and no second one is built.
        if (FormSet* shown = ui::findOpen("qatfform"))
            return shown->bringToFront();
        auto window =
            std::make_unique<AttachmentsWindow>(child("qatfform"), mode(), m_document.lines, documentFields.line);
        // The window is set up before launchChild, because std::move gives it away and the pointer
        // must not be used afterwards.
        window->zoomOnDoubleClick();
        window->notes[3]->setCaption("說明(4");
        launchChild(std::move(window));
    }

    Document m_document;
    ui::FollowingFigures m_figures{*this, quotationFigures, header, {&m_document.lines}};
    ui::DocumentNumber m_key;
    ui::Grid& m_grid;
};

} // namespace

void registerEntry() {
    ui::registerScreen<QuotationScreen>("quot");
    nameSubLineFields(materialsWindow(), documentFields);
    AttachmentsWindow::nameFields(documentFields.line);
}

} // namespace quotation
