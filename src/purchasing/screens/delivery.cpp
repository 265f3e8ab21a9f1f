// `getictmaddr`: where the goods of a purchase go when they are delivered straight to a customer's site (指送), with
// `lookctmaddr`, the list of the customers' delivery places. Nothing in the system keeps those places yet: the table
// is made empty where it is missing.
#include "purchasing/delivery.h"
#include "data/st/customers.h"
#include "data/st/purchases.h"
#include "framework/controls/aids.h"
#include "framework/families/picklist.h"
#include "framework/families/query.h"
#include "purchasing/screens/registration.h"

namespace purchasing {

const Ctmaddri ctmaddri;

namespace {

using namespace ui;
using st::ctm;
using st::inp;

/// The delivery data of a purchase, of which the slip itself keeps the address.
struct Delivery : db::Table {
    // Describes the one row that the window edits in memory; the window never reads or writes a
    // stored table of this name.
    Delivery() : Table("ictmaddr") {}
    db::Text rctmno{this, "rctmno", 10};
    db::Text rctmname{this, "rctmname", 40};
    db::Text rtel1{this, "rtel1", 20};
    db::Text rattention{this, "rattention", 20};
    db::Text addresss{this, "addresss", 50};
};
const Delivery delivery;

// Joins the fields of a picked place into one answer. The pick list writes it and takePlace splits
// on it, so both must use this constant.
constexpr auto separator = " !";

// Works on one row of its own, filled from the opener's current slip. Of that row only the address
// goes back to the slip; the customer, name, telephone and contact stay in this window.
class DeliveryWindow : public FormSet {
public:
    explicit DeliveryWindow(const Opening& opening)
        : FormSet(opening, "進貨單指送地址輸入視窗", editsIn(opening.arguments[0])) {
        setModal(true);
        setAdjustName("Scr_getoctmaddr");
        // This is the opener's own buffer, not a copy, so setting a field here changes the slip on
        // the opener's screen. It is null without an opener, and every use tests for that and for
        // an empty buffer.
        m_slip = opening.opener ? opening.opener->bufferOf(inp) : nullptr;
        db::Row data(delivery);
        if (m_slip && !m_slip->empty())
            data.set(delivery.addresss, m_slip->current()[inp.addresss]);
        // The second argument only fills a blank customer code, and only while editing; in browse
        // mode the code stays blank.
        if (isEditing() && data[delivery.rctmno].trimmed().isEmpty())
            data.set(delivery.rctmno, opening.arguments[1].text());
        // The buffer holds exactly this one row from here on, which is why takePlace can edit row
        // 0 without a check.
        m_data.append(std::move(data));
        use(m_data);
        Box& customer = fgetkey("客戶代號", delivery.rctmno).picks("seekctm", ctm.ctmno);
        customer.with(queryButton(customer, "outpcsfmt", "查詢客戶資料"));
        Button& leave = closeButton();
        leave.setCaption("結束作業");
        Box& address =
            withAddressButton(getkey("送貨地址", delivery.addresss).phrases().onLeave([this] { giveAddress(); }));
        form({fields({{customer, shownName("客戶名稱", customer, ctm.ctmname)},
                      {getkey("指送名稱", delivery.rctmname).phrases().span(2)},
                      {getkey("指送電話", delivery.rtel1).phrases(), getkey("連絡人", delivery.rattention).phrases()},
                      {address.span(2)}}),
              row({button("代入指送&L", [this] { takePlace(); }), stretch(), leave})});
    }

private:
    /// The slip keeps the address, which is saved with the slip.
    void giveAddress() {
        if (isEditing() && m_slip && !m_slip->empty())
            m_slip->set(inp.addresss, m_data[delivery.addresss]);
    }

    // The first argument chooses the mode: 1 and 3 open for editing, while 2, for instance, opens
    // for browsing.
    static Mode editsIn(const Value& mode) {
        const int number = mode.number().toInt();
        return number == 1 || number == 3 ? Mode::Edit : Mode::Browse;
    }

    void takePlace() {
        if (!isEditing())
            return;
        // Must run before the query below, which reads this table.
        database().ensureTable(ctmaddri);
        const QString customer = m_data[delivery.rctmno];
        // With a blank customer the places of all customers are listed, grouped by customer;
        // otherwise only those of the customer entered.
        const db::Query places = customer.trimmed().isEmpty()
                                     ? db::from(ctmaddri).orderBy({ctmaddri.ctmno, ctmaddri.addrno})
                                     : db::from(ctmaddri).where(ctmaddri.ctmno == customer).orderBy({ctmaddri.addrno});
        const std::optional<QString> chosen = pickFrom(*this, "lookctmaddr", database().rows(places));
        if (!chosen || chosen->isEmpty())
            return;
        // The parts stand in the order in which the pick list's answer joins them. A missing part
        // reads as an empty string, because value() tolerates an index past the end.
        const QStringList parts = chosen->split(separator);
        m_data.edit(0, [&](db::Row& data) {
            data.set(delivery.addresss, parts.value(0))
                .set(delivery.rctmname, parts.value(1))
                .set(delivery.rtel1, parts.value(2))
                .set(delivery.rattention, parts.value(3));
            // A customer already entered stays; only a blank one is taken from the fifth part of
            // the answer.
            if (customer.trimmed().isEmpty())
                data.set(delivery.rctmno, parts.value(4));
        });
        // The address was set in the buffer and not typed in its box, so it is handed to the slip
        // here explicitly.
        giveAddress();
        refresh();
    }

    db::Buffer m_data{delivery};
    db::Buffer* m_slip = nullptr;
};

} // namespace

void registerDeliveryWindows() {
    registerScreen<DeliveryWindow>("getictmaddr");
    declare(PickList{
        .name = "lookctmaddr",
        .caption = "客戶指送地點資料瀏覽視窗",
        .cells =
            [] {
                return Cells{
                    {"指送代號", ctmaddri.addrno},     {"指  送  地  點", ctmaddri.addresss},
                    {"指送名稱", ctmaddri.rctmname},   lookedUp("客戶名稱", ctm.ctmname, ctm.ctmno, ctmaddri.ctmno),
                    {"連絡人(1)", ctmaddri.attention}, {"電話(1)", ctmaddri.tel1},
                    {"傳真(1)", ctmaddri.fax1}};
            },
        .pickingColumns = 6,
        .answer =
            [](const db::Row& place) {
                // The order is a contract with takePlace: address, name, telephone, contact,
                // customer, fax. Blank fields keep their place: address X, telephone 2345 and
                // customer C1 alone give "X ! !2345 ! !C1 !", which splits back into six parts.
                // The fax is sent last and not used there.
                QStringList values;
                for (const db::Text* field : {&ctmaddri.addresss, &ctmaddri.rctmname, &ctmaddri.tel1,
                                              &ctmaddri.attention, &ctmaddri.ctmno, &ctmaddri.fax1})
                    values << place[*field].trimmed();
                return values.join(separator);
            },
    });
}

} // namespace purchasing
