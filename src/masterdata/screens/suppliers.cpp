// The supplier screen.
#include "data/st/suppliers.h"
#include "framework/controls/aids.h"
#include "masterdata/addresses.h"
#include "masterdata/records.h"
#include "masterdata/screens/groups.h"
#include "masterdata/screens/masterentry.h"
#include "platform/core/big5.h"
#include "runtime/telephone.h"
#include "runtime/workstation.h"

namespace masterdata {
namespace {

using st::sup;

// Counted in Big5 places, so eight ASCII letters or four Chinese characters.
constexpr int defaultShortNameWidth = 8;

const db::View suppliersByCode{.name = "sup", .table = sup, .order = {sup.supno}, .keys = {sup.supno}};

// PartyEntry gets the view, key and captions here, together with the name, mail and telephone
// fields of a party; this class adds the layout, the address keys and the values that are filled
// in when left empty. The box references at the end are initialised after the base and before the
// constructor body, so the body can already lay them out and bind keys to them.
class SupplierScreen : public PartyEntry {
public:
    explicit SupplierScreen(const ui::Opening& opening)
        : PartyEntry(opening,
                     {.caption = "廠商基本資料管理系統",
                      .view = suppliersByCode,
                      .key = sup.supno,
                      .keyCaption = "廠商代號",
                      .picker = "seeksup",
                      .copyPrompt = "supcopy",
                      .copyCaption = "廠商資料拷貝視窗",
                      .copyWithoutCode = "廠商代號無法為空白",
                      .copied = copiedSupplierFields()},
                     {"廠商", sup.supname, sup.email, sup.tel1, sup.tel2, sup.mobtel, sup.tellist}) {
        setModal(wasGivenCaller() && !holdsMessage());
        setPlacement(ui::Placement::Anchor3);
        // A pick without a result goes on to showRecord as a null QString.
        toolbar.seabtn.setAction([this] { showRecord(pick("supssfmt").value_or(QString())); });
        browseWith("looksupbrs");
        printWith("psup");
        bindAddressKeys();

        form({toolbars("CH04"),
              ui::fields({
                  {code},
                  {m_name},
                  {ui::withAddressButton(m_invoice)},
                  {ui::withAddressButton(m_company, [this](const QString& composed) { takePostalCode(composed); })},
                  {ui::withAddressButton(m_factory)},
                  {getkey("統一編號", sup.idno), getkey("簡        稱", sup.shortname)},
                  {getkey("負  責  人", sup.president), getkey("聯  絡  人", sup.attention)},
                  {getkey("電        話", sup.tel1).phrases(), getkey("/", sup.tel2).phrases(),
                   getkey("行        動", sup.mobtel)},
                  {getkey("傳        真", sup.fax1).phrases(), getkey("/", sup.fax2).phrases(),
                   getkey("E_MAIL", sup.email)},
                  {ui::row({opkey("付款方式", sup.paytype, {"貨到", "月結"}).span(2),
                            spin({}, 0, 999).bound(sup.payday), slabel("天期票"), ui::stretch()}),
                   spin("結 帳 日", 0, 31).bound(sup.debtday)},
                  {getkey("郵遞區號", sup.areano), getkey("國  家  別", sup.countryno),
                   ui::withCalendarButton(getkey("建檔日期", sup.datadate))},
                  {getkey("信用額度", sup.credit), getkey("幣        別", sup.curtype)},
                  {textget("備        註", sup.rem).phrases().lines(3).span(3)},
              }),
              ui::row({copyButton(), ui::stretch(), mailButton("傳郵件"), smsButton("傳簡訊"), dialButton(),
                       messageButton()})});
    }

private:
    // Runs from the member initialisers, before the constructor body, so it may use only the base
    // and members declared above the box being made.
    ui::Box& addressBox(const QString& caption, const db::Text& field) {
        return getkey(caption, field).phrases().tip("F4覆製全部,F5發票地址,F6公司地止,F7工廠地址").span(2);
    }

    /// Within an address box F4 to F7 copy addresses, and F3 does nothing; elsewhere they keep their usual work.
    void bindAddressKeys() {
        // The active control is looked up at each key press, not when the key is bound, so one
        // handler per key serves all three boxes. The comparison is by address of the control
        // itself.
        const auto bind = [this](int key, std::function<void(ui::Control&)> inAddress, ui::Action elsewhere) {
            onKey(key, [this, inAddress = std::move(inAddress), elsewhere = std::move(elsewhere)] {
                ui::Control* active = activeControl();
                if (active == &m_invoice || active == &m_company || active == &m_factory)
                    inAddress(*active);
                else
                    elsewhere();
            });
        };
        // The capture refers to the box that the caller passed, not to the parameter, so it stays
        // valid after this returns. The address is read when the key is pressed, with whatever the
        // source box holds by then.
        const auto taking = [](ui::Box& source) {
            return [&source](ui::Control& box) { box.setValue(source.value()); };
        };
        bind(
            Qt::Key_F3, [](ui::Control&) {}, [this] { toolbar.savebtn.press(); });
        bind(
            Qt::Key_F4, [this](ui::Control& box) { fillBlankAddresses(box.value()); },
            [this] { toolbar.abortbtn.press(); });
        // Outside the address boxes F5 and F7 move the focus to the code and the name, and F6 does
        // nothing.
        bind(Qt::Key_F5, taking(m_invoice), [this] { focus(code); });
        bind(Qt::Key_F6, taking(m_company), [] {});
        bind(Qt::Key_F7, taking(m_factory), [this] { focus(m_name); });
    }

    // A filled box keeps its address: with the invoice address filled, the company's blank and the
    // factory's filled, F4 in the invoice box changes only the company's.
    void fillBlankAddresses(const Value& address) {
        for (ui::Box* box : {&m_invoice, &m_company, &m_factory})
            if (box->value().isBlank())
                box->setValue(address);
    }

    // Only the button of the company address calls this. A postal code already present is kept, so
    // composing the address again does not replace it.
    void takePostalCode(const QString& composed) {
        if (header[sup.areano].isEmpty())
            header.set(sup.areano, postalAreaOf(composed));
    }

    // Called on leaving the name box; a short name already present stays. The cut never splits a
    // character: "A" followed by four Chinese characters keeps "A" and three of them, 7 wide, as
    // the fourth would end at place 9.
    void abbreviateName() {
        if (header[sup.shortname].isEmpty())
            header.set(sup.shortname, big5::left(header[sup.supname], defaultShortNameWidth));
    }

    void startedNew() override { header.set(sup.datadate, rt::today()); }

    bool prepareSave() override {
        if (!PartyEntry::prepareSave())
            return false;
        // Cleared only once the base has agreed to the save; a refused save returns earlier and
        // leaves this shared flag as it was.
        rt::calls().handling = false;
        return true;
    }

    ui::Box& m_name = getkey("廠商名稱", sup.supname).onLeave([this] { abbreviateName(); }).span(2);
    ui::Box& m_invoice = addressBox("發票地址", sup.addressr);
    ui::Box& m_company = addressBox("公司地址", sup.addressc);
    ui::Box& m_factory = addressBox("工廠地址", sup.addresss);
};

} // namespace

// The class is hidden in the unnamed namespace, so this registration is how the rest of the
// program reaches it, under the name "sup".
void declareSuppliers() {
    ui::registerScreen<SupplierScreen>("sup");
}

} // namespace masterdata
