// `cont1`: the screen on which a contract is written.
#include "framework/families/entry.h"

#include "contract/saving.h"
#include "contract/screens/windows.h"
#include "data/eg/codes.h"
#include "data/eg/quotation.h"
#include "data/ga/departments.h"
#include "data/st/customers.h"
#include "framework/controls/aids.h"
#include "framework/controls/documentnumber.h"
#include "framework/families/following_figures.h"
#include "runtime/messages.h"
#include "worklines/amounts.h"
#include "worklines/screens/cells.h"
#include "worklines/screens/grid.h"
#include "worklines/screens/header.h"
#include "worklines/screens/prompts.h"

namespace contract {
namespace {

using namespace worklines;
using eg::quot;

// The entry screen of one contract. Contract holds the header and lines being edited, the grid and
// the detail windows work on it, and contract::save and contract::erase store and delete it. The
// screen decides what may be replaced, what the user is asked and where the focus goes.
class ContractScreen : public ui::Entry {
public:
    explicit ContractScreen(const ui::Opening& opening)
        : Entry(opening, "工程合約管理系統", eg::cont1_v, cont1.engeno), m_contract{header, lines(eg::citem_v),
                                                                                    lines(eg::citemi_v),
                                                                                    lines(eg::citemip_v)},
          m_key(numbering, fgetkey("工程代號", cont1.engeno).recordKey("seekcont"),
                dateBox("簽約日期", cont1.tradedate), noDateMessage),
          m_grid(workLines()) {
        setPlacement(ui::Placement::Anchor2);
        searchWith("contsfmt");
        browseWith("lookcont1brs");
        printWith("pcont1");
        // The import is limited to editing and the quotation to a new contract. The instalments
        // button has no such limit, so openInstalments allows for a contract that is only being
        // viewed.
        toolbar.add(button("檔案匯入&N", [this] { importLines(); }).picture("document-import").whileEditing());
        toolbar.add(button("分期付款&T", [this] { openInstalments(); }).picture("view-calendar-list"));
        toolbar.add(button("代估價單&V", [this] { takeQuotation(); }).picture("zqcopy.bmp").when([this] {
            return mode() == ui::Mode::Add;
        }));
        m_grid.atEnd(totalBox(*this, "合約小計", cont1.amount))
            .atEnd(totalBox(*this, "外加稅金", cont1.tax))
            .atEnd(totalBox(*this, "合約總計", cont1.tamount));
        form({toolbars("CH06"), headerFields(), ui::grown(m_grid)});
    }

private:
    // What the screen shows

    ui::Box& dateBox(const QString& caption, const db::Date& field) {
        return ui::withCalendarButton(getkey(caption, field));
    }

    ui::Item headerFields() {
        // This box and the salesperson's are made ahead of the table because each is used twice in
        // it: as a field and as the source of the name shown for its code.
        ui::Box& owner = ownerBox(*this, m_contract);
        ui::Box& salesperson = fgetkey("業務代號", cont1.salesno).picks("seekegsales", eg::egsales.salesno);
        ui::Button& contacts = button("&B", [this] { showContacts(*this, header); });
        contacts.picture("view-pim-contacts").tip("更多聯絡資料").compact().noTabStop();
        return ui::fields({
            {m_key.number, m_key.date, fgetkey("估價單號", cont1.quotno).picks("seekquot", quot.quotno), owner,
             shownName("客戶名稱", owner, st::ctm.ctmname).places(20)},
            {getkey("工程名稱", cont1.engename).span(2), getkey("聯  絡  人", cont1.contact).with(contacts),
             getkey("電        話", cont1.tel1), getkey("傳        真", cont1.fax1)},
            {getkey("工程地址", cont1.address).span(2), salesperson,
             shownName("業務名稱", salesperson, eg::egsales.salesname),
             fgetkey("部門代號", cont1.deptno).picks("seekdept", ga::dept.deptno)},
            {dateBox("預計完工", cont1.pfdate), getkey("預收款%", cont1.prerate), getkey("保留款%", cont1.sarate),
             getkey("保留款額", cont1.saveamt).decimals(rt::decimals().amount), dateBox("保留止日", cont1.savedate)},
            {textget("備        註", cont1.rem).lines(2).span(2), getkey("結  帳  日", cont1.debtday),
             dateBox("解列日期", cont1.devdate),
             fgetkey("單據類別", cont1.tkindno).picks("seekegtkind", eg::egtkind.tkindno)},
            {taxOptions(*this, documentFields.header).onChange([this] { m_contract.applyTaxOption(); }).span(2),
             opkey("合約狀態", cont1.pauseflag, stateNames).span(2), chkbox("已結案", cont1.clsmark).labelled(" ")},
        });
    }

    // Runs while the constructor is still setting up its members; the callbacks capture this and
    // use m_contract when a window is opened. A line's key is read-only because bills name the
    // line by it, while the billed quantity may be typed over.
    ui::Grid& workLines() {
        return lineGrid(*this, m_contract,
                        {.openDetail = [this] { showDetail(*this, m_contract.lines); },
                         .openSubLines = [this] { showSubLines(*this, m_contract); },
                         .openAttachments = [this] { showAttachments(*this, m_contract.lines); },
                         .lastCells = {ui::Cell("合約序", citem.pkno).places(4).readOnly(),
                                       quantityCell("已請數", citem.shipqty)}});
    }

    // New, save and delete

    void startedNew() override {
        header.set(cont1.taxmark, static_cast<int>(NoTax));
        m_key.startNew();
    }

    // Holds nothing back: objections, such as a missing date or a total that is too large, come
    // from contract::save, which tidies the contract again itself.
    bool prepareSave() override {
        m_contract.tidyUp();
        return true;
    }

    ui::Outcome store() override { return contract::save(m_contract); }
    ui::Outcome erase() override { return contract::erase(header.current()); }
    // After a change to a stored contract no question is asked, as added is tested first.
    bool goesOn(bool added) override { return added && rt::ask("存檔完成,是否繼續"); }

    void saveRefused(const ui::Outcome&) override {
        // A stored contract has its number already, so the focus is left where it is.
        if (mode() != ui::Mode::Add)
            return;
        // A number that is taken would hold the focus in its box.
        const bool lacksNumber = numbering.isTyped() && recordKey().isBlank();
        // The number box gets the focus only if numbers are typed by hand and none was entered.
        focus(lacksNumber ? m_key.number : m_key.date);
    }

    void showAfterFailure(bool erasing) override { erasing ? showLastRecord() : showRecord(QString()); }

    // The toolbar's own buttons

    bool mayReplaceLines(const QString& question) { return !m_contract.hasNumberedLines() || rt::ask(question); }

    void importLines() {
        const auto file = askImportFile(*this);
        // The file is tested first, so a cancelled choice asks nothing. mayReplaceLines in turn
        // asks only when the contract has numbered lines, so an empty one is filled at once.
        if (file && mayReplaceLines("此工程合約已有資料,是否刪除重新抓入"))
            m_grid.runTool([&] { m_contract.takeImportedLines(readLines(*file, documentFields.line)); });
    }

    void takeQuotation() {
        QString number = header[cont1.quotno];
        if (number.isEmpty())
            number = pick("quotsfmt").value_or(QString());
        // Catches both a cancelled picker and a number made only of spaces, before any search.
        if (number.trimmed().isEmpty())
            return;
        const auto quotation = database().find(quot.quotno, number);
        if (!quotation)
            return rt::warn("此資料不在檔內");
        // Set before the question, so the contract names the quotation even when the user keeps
        // the present lines.
        header.set(cont1.quotno, number);
        if (mayReplaceLines("此單已有資料,是否刪除重新抓入"))
            m_contract.takeQuotation(database(), *quotation);
    }

    void openInstalments() {
        // Tidying changes the contract, so it is left out while the contract is only being viewed.
        if (isEditing())
            m_contract.tidyUp();
        showInstalments(*this, m_contract);
    }

    // C++ initializes members in the order declared here. m_figures binds the contract's lines and
    // workLines hands m_contract to the grid, so m_contract has to come before both.
    Contract m_contract;
    ui::FollowingFigures m_figures{*this, contractFigures, header, {&m_contract.lines}};
    ui::DocumentNumber m_key;
    ui::Grid& m_grid;
};

} // namespace

void registerEntry() {
    ui::registerScreen<ContractScreen>("cont1");
    nameLineWindowFields();
}

} // namespace contract
