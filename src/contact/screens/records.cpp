/*
 * Builds the input fields of a message and of a to-do item on a host's form and attaches the
 * handlers that fill them. Each constructor makes the public number and date boxes; fields() then
 * places those two among the others that it creates, and memos() adds the long texts. The
 * message's handlers work on the current row of the lent buffer and return early when there is
 * none. The host value decides which boxes can be typed in and which extra ones appear. Form and
 * buffer are held by reference and must outlive the panel.
 */
#include "contact/screens/records.h"

#include "contact/messages.h"
#include "contact/numbers.h"
#include "data/cr/messages.h"
#include "data/cr/todos.h"
#include "data/sa/employees.h"
#include "data/st/customers.h"
#include "data/st/suppliers.h"
#include "framework/controls/aids.h"
#include "framework/controls/box.h"
#include "framework/controls/button.h"
#include "framework/controls/choices.h"
#include "framework/families/picklist.h"
#include "framework/families/query.h"
#include "framework/form/formset.h"
#include "framework/grid/showgrid.h"
#include "platform/db/buffer.h"
#include "runtime/messages.h"
#include "runtime/workstation.h"

namespace contact {
namespace {

using namespace ui;
using cr::svevent;
using cr::wkmsg;
using sa::sales;
using st::ctm;
using st::sup;

/// A staff code with the picker and the name of the member beside it.
Items staffField(FormSet& form, const QString& caption, const db::Column& field) {
    // Element 0 is the code box and element 1 the name. The callers place them by these indexes,
    // so the order must hold.
    Box& code = form.getkey(caption, field).picks("seeksales", sales.salesno);
    return {code, form.shownName("", code, sales.salesname)};
}

/// A date of the row that only the calendar changes: the working date when it is empty, then the chosen day.
Button& calendarOf(FormSet& form, db::Buffer& row, const db::Date& field) {
    // The handler keeps references to the form, the row buffer and the column, so `field` has to
    // be a lasting column object such as svevent.tradedate, not a temporary.
    return form
        .button({},
                [&form, &row, &field] {
                    if (row.empty())
                        return;
                    // The date is set before the calendar opens, because the calendar is given the
                    // row's day. Closing it without a choice therefore leaves the working date in
                    // the row.
                    if (row[field].isNull())
                        row.set(field, rt::today());
                    // No choice becomes an empty string, which does not parse as an ISO date, so
                    // the row keeps its day. A result such as 2024-03-15 parses and is stored.
                    const QString chosen = form.pick("zqcalendar", {row[field]}).value_or(QString());
                    if (const QDate day = QDate::fromString(chosen, Qt::ISODate); day.isValid())
                        row.set(field, day);
                })
        .picture("zqcala2.gif")
        .tip("萬年曆")
        .whileEditing()
        .compact();
}

} // namespace

Cell staffName(const QString& header, const db::Column& code) {
    return lookedUp(header, sales.salesname, sales.salesno, code);
}

// The test runs at each entry, not once: a box that was cleared is filled again when it is next
// entered, and one that holds a value is left alone.
Box& fillsToday(Box& box) {
    return box.onEnter([&box] {
        if (box.value().isBlank())
            box.setValue(rt::today());
    });
}

Box& fillsNow(Box& box) {
    return box.onEnter([&box] {
        if (box.value().isBlank())
            box.setValue(longTime(rt::now()));
    });
}

// A message

MessagePanel::MessagePanel(FormSet& form, db::Buffer& row, Host host)
    : number(host == Host::Entry ? form.fgetkey("留言單號", svevent.tradeno).recordKey("seeksvevent")
                                 : form.shown("服務單號", svevent.tradeno)),
      date(host == Host::Entry
               ? withCalendarButton(form.getkey("留言日期", svevent.tradedate))
               : form.shown("留言日期", svevent.tradedate).with(calendarOf(form, row, svevent.tradedate))),
      m_form(form), m_row(row), m_host(host) {}

// `party` must be a row of ctm when `customer` is true and of sup when it is false, since the
// columns are chosen by that flag alone. All six details are overwritten, also with blanks when
// the party has none.
void MessagePanel::takeParty(const db::Row& party, bool customer) {
    const auto text = [&](const db::Text& ofCustomer, const db::Text& ofSupplier) {
        return customer ? party[ofCustomer] : party[ofSupplier];
    };
    m_row.set(svevent.ctmname, text(ctm.ctmname, sup.supname));
    m_row.set(svevent.address, text(ctm.addressc, sup.addressc));
    m_row.set(svevent.tel, text(ctm.tel1, sup.tel1));
    m_row.set(svevent.fax, text(ctm.fax1, sup.fax1));
    m_row.set(svevent.attention, text(ctm.attention, sup.attention));
    m_row.set(svevent.email, text(ctm.email, sup.email));
}

void MessagePanel::showHistory() {
    // Every message of a name that begins so, by name; an empty name gathers them all.
    const QString name = m_row.empty() ? QString() : m_row[svevent.ctmname].trimmed();
    db::Query messages = db::from(svevent).orderBy({svevent.ctmname, svevent.tradeno});
    if (!name.isEmpty())
        messages = messages.where(db::begins(svevent.ctmname, name));
    const db::Rows rows = m_form.database().rows(messages);
    if (rows.empty())
        return rt::inform("無此留言記錄");
    // The list is for reference only: nothing chosen in it is taken into the current row.
    pickFrom(m_form, "looksvev1", rows);
}

Item MessagePanel::fields() {
    FormSet& form = m_form;
    // The code is read from the row, not from the box, so the row must already hold what was typed
    // when this runs. A code that is not found changes nothing, which keeps a name and address
    // typed by hand. The handlers capture `this`, so the panel must live as long as they can be
    // called.
    Box& customer = form.getkey("客戶代號", svevent.ctmno).picks("seekctm", ctm.ctmno).onLeave([this] {
        if (m_row.empty())
            return;
        if (const auto found = m_form.database().find(ctm.ctmno, m_row[svevent.ctmno].trimmed()))
            takeParty(*found, true);
    });
    Button& query = queryButton(customer, "ctmsfmt", m_host == Host::Entry ? "按右鍵可查詢客戶資料" : QString());
    // In the entry screen an empty time takes the present one when the box is entered; in a quick
    // edit the box is locked, so the stored time stays.
    const auto time = [&]() -> Box& {
        Box& box = form.getkey("留言時間", svevent.tradetime);
        return m_host == Host::Entry ? fillsNow(box) : box.locked();
    };
    // In a quick edit the date box only shows the value, and calendarOf sets the working date
    // instead.
    if (m_host == Host::Entry)
        fillsToday(date);
    Box& closed = form.getkey("結案日期", svevent.clsdate);
    CheckBox& tick = form.chkbox("已結案", svevent.clsmark);
    // Runs for any change of the tick, but only a mark of 1 without a closing date adds today. A
    // date that is already there is kept, and removing the tick does not clear it.
    tick.onChange([this] {
        if (!m_row.empty() && m_row[svevent.clsmark] == 1 && m_row[svevent.clsdate].isNull())
            m_row.set(svevent.clsdate, rt::today());
    });
    // The lines stand in the order of the screen, so the supplier line that a quick edit pushes
    // next falls between the contact details and the staff codes.
    std::vector<Items> lines{
        {number, date, time()},
        {customer.with(query), form.getkey(m_host == Host::Entry ? "名稱" : "客戶名稱", svevent.ctmname).span(2)},
        {form.getkey("公司地址", svevent.address).span(2), form.getkey("聯絡人", svevent.attention)},
        {form.getkey("電話", svevent.tel), form.getkey("傳真", svevent.fax), form.getkey("E-MAIL", svevent.email)},
    };
    if (m_host == Host::QuickEdit) {
        // A supplier fills the same name and address fields as a customer does, so whichever known
        // code was left last decides them.
        Box& supplier = form.getkey("廠商代號", svevent.supno).picks("seeksup", sup.supno).onLeave([this] {
            if (m_row.empty())
                return;
            if (const auto found = m_form.database().find(sup.supno, m_row[svevent.supno].trimmed()))
                takeParty(*found, false);
        });
        Button& history = form.button("留言記錄", [this] { showHistory(); }).tip("依客戶名稱參考服務記錄").compact();
        lines.push_back({supplier, history});
    }
    Items creator = staffField(form, "建檔人員", svevent.tsalesno);
    Items receiver = staffField(form, "轉交人員", svevent.salesno);
    lines.push_back({creator[0], creator[1], withCalendarButton(form.getkey("預計回覆日期", svevent.svokdate))});
    lines.push_back({receiver[0], receiver[1]});
    lines.push_back({tick, withCalendarButton(closed), form.getkey("", svevent.clsdata)});
    // The qualifier is needed: a bare `fields` would find this member function instead of the
    // layout function.
    return ui::fields(lines);
}

Item MessagePanel::memos() {
    return row({m_form.textget("留言", svevent.askmemo).phrases().lines(5),
                m_form.textget("回覆", svevent.wksos).phrases().lines(5)});
}

// A to-do item

TodoPanel::TodoPanel(FormSet& form, db::Buffer& row, Host host)
    : number(host == Host::Entry ? form.fgetkey("待辦單號", wkmsg.tradeno).recordKey("seekwkmsg")
                                 : form.shown("待辦單號", wkmsg.tradeno)),
      date(host == Host::Entry ? withCalendarButton(form.getkey("建檔日期", wkmsg.tradedate))
                               : form.shown("建檔日期", wkmsg.tradedate)),
      m_form(form), m_row(row), m_host(host) {}

Item TodoPanel::fields() {
    FormSet& form = m_form;
    // These two helpers give a box that fills itself when it is entered empty; the one for days
    // also adds the calendar button.
    const auto day = [&](const QString& caption, const db::Column& field) -> Box& {
        return withCalendarButton(fillsToday(form.getkey(caption, field)));
    };
    const auto time = [&](const QString& caption, const db::Column& field) -> Box& {
        return fillsNow(form.getkey(caption, field));
    };
    // The time of filing can be typed only in the entry screen. A quick edit just shows it, as it
    // does the date, so neither gets a filling handler there.
    Box& filedAt = m_host == Host::Entry ? time("建檔時間", wkmsg.tradetime) : form.shown("建檔時間", wkmsg.tradetime);
    if (m_host == Host::Entry)
        fillsToday(date);
    Items creator = staffField(form, "建檔人員", wkmsg.tsalesno);
    Items handler = staffField(form, "處理人員", wkmsg.salesno);
    Items forwarded = staffField(form, "轉交人員", wkmsg.chsalesno);
    // No decimals, as the figure counts minutes; the label (分) beside it says so.
    Box& minutes = form.getkey("處理時數", wkmsg.wkhour).decimals(0).places(6);
    // The tick 已結案 has no handler here, unlike that of a message: the closing date and time are
    // filled when their own empty boxes are entered.
    return ui::fields({
        {number, date, filedAt},
        {form.getkey("待辦主旨", wkmsg.wksub).span(2), form.getkey("待辦類別", wkmsg.kindno)},
        {form.spin("急迫度", 0, 9).bound(wkmsg.impmark).tip("(0~9)"), form.slabel("(0~9)"),
         form.getkey("處理狀況", wkmsg.msgtype)},
        {creator[0], creator[1]},
        {handler[0], handler[1]},
        {forwarded[0], forwarded[1]},
        {day("接單日期", wkmsg.rcdate), time("接單時間", wkmsg.rctime)},
        {day("預計完成", wkmsg.pshipdate), time("預計時間", wkmsg.pshiptime)},
        {form.chkbox("已結案", wkmsg.okmark), day("結案日期", wkmsg.okdate), time("結案時間", wkmsg.oktime)},
        {minutes, form.slabel("(分)")},
    });
}

Item TodoPanel::memos() {
    return column({row({m_form.textget("待辦內容", wkmsg.wkmemo).phrases().lines(4),
                        m_form.textget("通知人員", wkmsg.ntflister).phrases().lines(4)}),
                   row({m_form.textget("處理說明", wkmsg.keepmemo).phrases().lines(4),
                        m_form.textget("結案說明", wkmsg.okmemo).phrases().lines(4)})});
}

} // namespace contact
