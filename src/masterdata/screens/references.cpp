// The screens of the firm's bank accounts and of the phrase library.
#include "data/st/references.h"
#include "data/ck/banks.h"
#include "framework/controls/aids.h"
#include "framework/families/entry.h"
#include "framework/grid/grid.h"
#include "masterdata/phrases.h"
#include "masterdata/screens/groups.h"
#include "runtime/settings.h"
#include "runtime/workstation.h"

namespace masterdata {
namespace {

using ck::account;
using st::phmst;
using st::phrase;

// Edits one bank account at a time. It relies on names declared elsewhere: "accousfmt" is the
// account query, and "seekaccount" the picker behind the key box.
class AccountScreen : public ui::Entry {
public:
    explicit AccountScreen(const ui::Opening& opening)
        : Entry(opening, "銀行基本資料管理系統", ck::account_v, account.accno) {
        searchWith("accousfmt");
        browseWith("lookaccountbrs");
        toolbar.prnbtn.hide();
        // Read once while the form is built and used for both money boxes, so the safety balance
        // and the deposit balance show the same decimals.
        const int amount = rt::decimals().amount;
        form(
            {toolbars("CH04"),
             ui::fields({
                 {fgetkey("帳戶代號", account.accno).recordKey("seekaccount"), getkey("帳       號", account.bkaccno)},
                 {getkey("銀行全稱", account.accname), getkey("銀行簡稱", account.baabbr)},
                 {getkey("安全餘額", account.safecash).decimals(amount), getkey("類      別", account.kindno)},
                 {getkey("聯  絡  人", account.contact), getkey("電       話", account.tel)},
                 {getkey("科目代號", account.itemno),
                  getkey("存款餘額", account.cash).decimals(amount).with(slabel("(開帳請於銀行存提單輸入期初存款數)"))},
                 {textget("備       註", account.remark).lines(4).span(2)},
                 {getkey("銀行地址", account.address).span(2)},
                 {getkey("銀行代碼", account.bankno), getkey("銀行戶名", account.accuser)},
             })});
    }
};

// Edits a phrase group: `header` holds the group and `m_phrases` its lines, and store() hands both
// to one call together with the last serial drawn.
class PhraseScreen : public ui::Entry {
public:
    explicit PhraseScreen(const ui::Opening& opening) : Entry(opening, "片語資料建立系統", st::phmst_v, phmst.phmstno) {
        for (ui::Button* unused : {&toolbar.seabtn, &toolbar.prnbtn, &toolbar.showbtn})
            unused->hide();
        // Shared by the two columns that can be typed in, so a line gets its serial whichever of
        // them is entered first.
        const auto number = [this] { numberLine(); };
        ui::Box& title = fgetkey("標題", phmst.phmstno).recordKey({});
        title.editor()->setToolTip({});
        ui::Box& date = ui::withCalendarButton(getkey("建檔日期", phmst.datadate)).onEnter([this] { dateToday(); });
        ui::Grid& grid = ui::xbrowse(*this, m_phrases,
                                     {ui::Cell("片   語  內  容", phrase.phrasename).onEnter(number),
                                      ui::Cell("說明/代號", phrase.phraseno).onEnter(number),
                                      ui::Cell("序  號", phrase.pkno).readOnly()});
        // The copy is a row of its own whose serial is put back to 0. Without that it would keep
        // the serial of its source, and numberLine() would take it as already numbered.
        grid.onCopy([this] { m_phrases.append(db::Row(m_phrases.current()).set(phrase.pkno, 0)); }).rowsWanted(12);
        form({toolbars("CH08"), ui::row({ui::grown(title), slabel("{(共用片語)為保留字}"), date}), grid});
    }

private:
    void dateToday() {
        // Only an invalid date is filled in, so entering the box does not replace a date that was
        // typed or stored.
        if (!header[phmst.datadate].isValid())
            header.set(phmst.datadate, rt::today());
    }

    /// The serials are drawn here and the group's counter is written only by the save, which moves them past those
    /// that another workstation has given out since the read. After a refusal the counter shown is past every serial
    /// stored, and so is the next one drawn.
    void numberLine() {
        // A serial of 0 marks a line without a number; any other is left alone. With the last
        // serial and the counter both at 7, the next two lines get 8 and 9. If the counter then
        // shows 12, the line after them gets 13.
        if (m_phrases[phrase.pkno] == 0) {
            m_lastKey = std::max(m_lastKey, header[phmst.imaxno]);
            m_phrases.set(phrase.pkno, ++m_lastKey);
        }
    }

    // Starts again from the counter of the group now shown, so that serials drawn in one group do
    // not run on into another.
    void recordShown() override { m_lastKey = header[phmst.imaxno]; }
    void startedNew() override { dateToday(); }

    bool prepareSave() override {
        // Lines without text go first, even if they have drawn a serial; `m_lastKey` is not moved
        // back, so that number is left out. The lines that remain then get the group's key, which
        // may have been typed or changed after them.
        m_phrases.removeIf([](const db::Row& line) { return line.value(phrase.phrasename).isBlank(); });
        m_phrases.editAll([this](db::Row& line) { line.set(phrase.phmstno, header[phmst.phmstno]); });
        return true;
    }

    ui::Outcome store() override { return savePhraseGroup(header, m_phrases, m_lastKey); }

    // Bound before the constructor's body runs, which needs it there to build the grid.
    db::Buffer& m_phrases = lines(st::phrase_v);
    int m_lastKey = 0; ///< the last serial drawn
};

} // namespace

void declareReferences() {
    ui::registerScreen<AccountScreen>("account");
    ui::registerScreen<PhraseScreen>("phrase");
}

} // namespace masterdata
