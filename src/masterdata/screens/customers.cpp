// The customer screen with its further pages and its query window.
#include "data/st/customers.h"
#include "data/eg/codes.h"
#include "data/eg/customercases.h"
#include "framework/controls/aids.h"
#include "framework/controls/pictures.h"
#include "framework/families/query.h"
#include "masterdata/codes.h"
#include "masterdata/records.h"
#include "masterdata/screens/groups.h"
#include "masterdata/screens/masterentry.h"
#include "runtime/telephone.h"

namespace masterdata {
namespace {

using eg::egdept;
using eg::egsales;
using st::ctm;
using ui::fields;
using ui::row;

/// With a '1' in any of these positions the query window also asks for the user fields.
constexpr rt::Setting wideQuery{'2', 296, 5};
// prepareSave() stores this in a blank payment kind, as the caption beside that box promises.
const QString defaultPaymentKind = "期票";
// criteria() gives the box this name and CustomerScreen::search() looks it up by it. The two must
// agree, since findChild() yields null for an unknown name and search() dereferences its result at
// once.
const QString taxIdCriterion = "idno";

// Contacts 2 to 9; the first contact has its boxes on the main form. Columns are found by a stem
// plus the number, so person 2 uses attention2, atel2 and aemail2. The result of findColumn() is
// dereferenced, so the table must have a column for every stem with every number from 2 to 9.
void showContacts(ui::FormSet& screen, db::Buffer& customer) {
    RecordPage page(screen, "attention", "聯絡人資料", customer);
    std::vector<ui::Items> lines;
    for (int person = 2; person <= 9; ++person) {
        const auto box = [&](const QString& caption, const QString& field, int places) -> ui::Box& {
            return page.getkey(caption, *ctm.findColumn(field + QString::number(person))).phrases().places(places);
        };
        lines.push_back({box("聯 絡 人", "attention", 20), box("電   話", "atel", 20), box("E - Mail ", "aemail", 32)});
    }
    page.run({fields(lines)});
}

void showDetails(ui::FormSet& screen, db::Buffer& customer) {
    RecordPage page(screen, "ctmm", "客戶基本資料", customer);
    // The caption is a mere space, so the phrase group is named outright, with the caption of the
    // first address line.
    const auto addressLine = [&page](const db::Text& line) -> ui::Box& {
        return page.getkey(" ", line).phrases({.group = "英文地址"}).span(2);
    };
    // credit and placeno have boxes on the main form too, over the same buffer. placeno is a
    // choice of two here but a plain text box there.
    page.run({fields({
                  {page.getkey("英文簡稱", ctm.abbrname), page.shown("資料來源", ctm.dts)},
                  {page.getkey("英文名稱", ctm.ectmname).phrases().places(60).span(2)},
                  {page.getkey("英文地址", ctm.addr1).phrases().span(2)},
                  {addressLine(ctm.addr2)},
                  {addressLine(ctm.addr3)},
                  {addressLine(ctm.addr4)},
                  {page.opkey("地        域", ctm.placeno, {"國內", "國外"}).values({"國內", "國外"}),
                   ui::withCalendarButton(page.getkey("建檔日期", ctm.datadate))},
                  {page.getkey("Web Site", ctm.website).phrases().span(2)},
                  {page.getkey("信用額度", ctm.credit), page.getkey("幣別", ctm.curtype).tip("請輸入幣別")},
                  {page.getkey("發票抬頭", ctm.ctmnamer).phrases().span(2)},
                  {page.getkey("發票統編", ctm.ctmidno)},
              }),
              page.slabel("BANKING INFORMATION."), page.textget({}, ctm.tbkname).phrases().lines(4)});
}

void showPictures(ui::FormSet& screen, db::Buffer& customer) {
    RecordPage page(screen, "ctmpict", "客戶圖片", customer);
    page.run({ui::grown(fields({{ui::getimage(page, ctm.photo01), ui::getimage(page, ctm.photo02)},
                                {ui::getimage(page, ctm.photo03), ui::getimage(page, ctm.photo04)}}))});
}

void showUserFields(ui::FormSet& screen, db::Buffer& customer) {
    RecordPage page(screen, "ctmsusr", "客戶自定欄位基本資料", customer);
    page.run({page.userFieldBoxes(customerUserFields(), 1)});
}

/// A base of the screen, so that the view is there before the record that reads it.
struct CustomerOrder {
    // Not const, because search() replaces the order while the screen is open. Until then it is
    // the order of the customer code.
    db::View customers{.name = "ctm", .table = ctm, .order = {ctm.ctmno}, .keys = {ctm.ctmno}};
};

// The main form and the further pages work on one buffer, header, so what is typed on a page
// belongs to the same customer record. Saving passes through prepareSave() here before that of
// PartyEntry.
class CustomerScreen : private CustomerOrder, public PartyEntry {
public:
    explicit CustomerScreen(const ui::Opening& opening)
        : PartyEntry(opening,
                     {.caption = "客戶基本資料管理系統",
                      .view = customers,
                      .key = ctm.ctmno,
                      .keyCaption = "客戶代號",
                      .picker = "seekctm",
                      .numbering = &customerCodes,
                      .copyPrompt = "ctmcopy",
                      .copyCaption = "客戶資料拷貝視窗",
                      .copyWithoutCode = "客戶代號無法為空白",
                      .copied = copiedCustomerFields()},
                     {"客戶", ctm.ctmname, ctm.email, ctm.tel1, ctm.tel2, ctm.mobtel, ctm.tellist}) {
        setModal(holdsMessage() && rt::setting::callerIdMode.is('3'));
        // The screen brings its own search, since it may have to change the order of the view once
        // the query window has closed.
        toolbar.seabtn.setAction([this] { search(); });
        browseWith("lookctmbrs");
        printWith("pctm");

        std::vector<ui::Items> lines = identity();
        // Both halves become rows of one fields() grid, with identity() on top.
        std::ranges::move(terms(), std::back_inserter(lines));
        form({toolbars("CH03"), fields(lines), buttons()});
    }

private:
    std::vector<ui::Items> identity() {
        const auto address = [this](const QString& caption, const db::Text& field) -> ui::Box& {
            return ui::withAddressButton(getkey(caption, field)).span(2);
        };
        // Hangs on leaving the name box; prepareSave() below does not repeat the check.
        const auto tellOfNamesake = [this] { tellOfTwin(ctm.ctmname, "有相同之客戶名稱,客戶代號為 "); };
        return {
            {code, getkey("客戶名稱", ctm.ctmname).phrases().onLeave(tellOfNamesake).span(3)},
            {address("發票地址", ctm.addressr), address("公司地址", ctm.addressc).phrases()},
            {address("送貨地址 1", ctm.addresss), address("2", ctm.addresss2)},
            {address("3", ctm.addresss3), getkey("統一編號", ctm.idno), getkey("簡        稱", ctm.shortname)},
            {getkey("負責人", ctm.president),
             getkey("聯絡人", ctm.attention).places(12).with(pageButton("MORE&H", showContacts).named("contacts")),
             getkey("電        話", ctm.tel1), getkey("/", ctm.tel2)},
            {getkey("行    動", ctm.mobtel).span(2), getkey("傳        真", ctm.fax1), getkey("/", ctm.fax2)},
            {getkey("E_MAIL", ctm.email).span(2)},
        };
    }

    std::vector<ui::Items> terms() {
        // The combo starts empty and listing() fills it from the view. It is editable, so a value
        // outside the list can be typed as well. names adds further columns to the offered item,
        // as salesname to salesno; the category passes none.
        const auto offering = [this](const QString& caption, const db::Text& field, const db::View& view,
                                     const db::Text& item, const db::Columns& names = {}) -> ui::Combo& {
            return ui::listing(combo(caption, field, {}).editable(), view.query(), item, names);
        };
        return {
            {row({opkey("付款方式", ctm.paytype, {"貨到", "月結"}).span(2), spin({}, 0, 999).bound(ctm.payday),
                  slabel("天"), ui::stretch()}),
             spin("結 帳 日", 0, 31).bound(ctm.debtday), spin("收款天數", 0, 31).bound(ctm.paymday)},
            {getkey("信用額度", ctm.credit), shown("使用額度", ctm.usecredit), getkey("郵遞區號", ctm.areano),
             getkey("折       數", ctm.discrate).with(slabel("％ "))},
            {getkey("盤商等級", ctm.outside).with(slabel("(0～ 5)")), getkey("區  域  別", ctm.placeno),
             getkey("帳    號", ctm.taccount), getkey("國  家  別", ctm.countryno)},
            {offering("工程業務", ctm.salesno2, eg::egsales_v, egsales.salesno, {egsales.salesname}),
             offering("工程部門", ctm.deptno2, eg::egdept_v, egdept.deptno, {egdept.deptname}),
             offering("類別", ctm.ctmkname, st::ctmkind_v, st::ctmkind.ctmkname)},
            {opkey("加  值  稅", ctm.taxmark, {"三聯", "二聯", "零稅"}).span(2),
             row({chkbox("三聯稅內含", ctm.tax3in).span(2), slabel("(銷貨預設標準售價時自動除1.05)"), ui::stretch()})},
            {getkey("付款種類", ctm.paytrem).tip("期票,現金,T/T,其他").with(slabel("(空白表期票)")).span(2)},
            {textget("備        註", ctm.rem).phrases().lines(3).span(4)},
        };
    }

    ui::Item buttons() {
        return row({copyButton(),
                    pageButton("MORE&N", showDetails).picture("view-more-horizontal-symbolic").named("details"),
                    userPageButton(customerUserFields(), [this] { showUserFields(*this, header); }),
                    pageButton("照　片&B", showPictures).picture("view-preview"), ui::stretch(), mailButton("郵件"),
                    smsButton("簡訊"), messageButton(), dialButton()});
    }

    // Takes a plain function pointer, so a page that needs more than the screen and the buffer
    // cannot use it. The handler captures this and reads header at the click, not when the button
    // is made.
    ui::Button& pageButton(const QString& caption, void (*show)(FormSet&, db::Buffer&)) {
        return button(caption, [this, show] { show(*this, header); });
    }

    /// After a search by business number the navigator walks in that order, to those who share the number.
    void search() {
        // The window has to outlive exec(), because its criterion box is still read afterwards.
        const auto window = ui::create(child("ctmsfmt"));
        const QString found = window->exec().value_or(QString());
        // Both parts are needed: if a number is typed but the window is then quit, found is empty
        // and the view keeps its order. With a hit and a number, the order becomes idno before
        // showRecord() is called.
        if (!found.isEmpty() && !window->findChild<ui::Control*>(taxIdCriterion)->value().isBlank())
            customers.order = {ctm.idno};
        showRecord(found);
    }

    bool prepareSave() override {
        // The default goes in before the base runs, so PartyEntry::prepareSave() already sees the
        // completed record. An entry such as 現金 is not empty and stays.
        if (header[ctm.paytrem].isEmpty())
            header.set(ctm.paytrem, defaultPaymentKind);
        return PartyEntry::prepareSave();
    }
};

void criteria(ui::QueryWindow& ask) {
    ui::Criterion& code = ask.code("客戶代號", "seekctm");
    // Several customers can share a business number. This criterion takes the first hit, and
    // search() orders the view by idno so that the navigator reaches the others.
    ui::Criterion& taxId = ask.equal("統一編號", ctm.idno).takesFirstHit();
    taxId.box().named(taxIdCriterion);
    // code and taxId are made beforehand and kept by reference, because the user field filters
    // further down are tied to them.
    ask.oneAtATime({
        code,
        taxId,
        ask.beginning("電        話", ctm.tel1),
        ask.containing("客戶名稱", ctm.ctmname),
        ask.containing("公司地址", ctm.addressc),
        ask.equal("業務代號", ctm.salesno2)
            .picks("seekegsales", egsales.salesno)
            .orderedBy({ctm.ctmno})
            .listedIn("lookcsales"),
    });
    ask.listAllIn("lookcsales");
    // One '1' among the five characters is enough: "00100" goes on to the next column, "00000"
    // ends the window here.
    if (!wideQuery.text().contains(u'1'))
        return;
    ask.nextColumn();
    for (const UserField& own : customerUserFields()) {
        ui::Criterion& filter = ask.equal(own.caption(), own.field).narrows();
        filter.box().shownIf(own.shown);
        // code and taxId lock the filter, while the other criteria do not, so a name, for example,
        // can be narrowed by a user field.
        code.locks({filter});
        taxId.locks({filter});
    }
}

/// The whole text of the progress record that the opener is showing. Its argument is the edit mode.
class CaseText : public ui::FormSet {
public:
    // The opener has to pass the edit mode as a number in its first argument, which is read before
    // the body runs.
    explicit CaseText(const ui::Opening& opening)
        : FormSet(opening, "詳細內容", static_cast<ui::Mode>(opening.arguments[0].integer())) {
        setModal(true);
        setAdjustName("Scr_stdforms");
        // With no opener, or one without a ctmhist buffer, nothing is taken over. Otherwise the
        // memo works on the opener's own buffer.
        if (db::Buffer* history = opening.opener ? opening.opener->bufferOf(eg::ctmhist) : nullptr)
            use(*history);
        ui::MemoBox& text = textget({}, eg::ctmhist.dmemo);
        text.setMinimumSize(560, 280);
        form({ui::grown(text), row({ui::stretch(), closeButton()})});
    }
};

} // namespace

void declareCustomers() {
    ui::registerScreen<CustomerScreen>("ctm");
    ui::registerScreen<CaseText>("ctmcaserem");
    // The name must match child("ctmsfmt") in CustomerScreen::search(). Quitting gives a blank
    // key, which search() handles in the same way as no answer.
    ui::declare(ui::Query{
        .name = "ctmsfmt",
        .caption = "客戶主檔查詢視窗",
        .key = ctm.ctmno,
        .criteria = criteria,
        .list = "lookctm",
        .onQuit = ui::Nothing::Blank,
        .formSet = "stdforms",
    });
}

} // namespace masterdata
