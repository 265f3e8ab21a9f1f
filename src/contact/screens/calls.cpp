// The windows of a call: the unknown caller's (tunknow), the dial group of a record (callout) and the dialler
// (phonecall).
#include "contact/host.h"
#include "contact/messages.h"
#include "contact/numbers.h"
#include "contact/screens.h"
#include "data/sa/employees.h"
#include "data/st/customers.h"
#include "framework/controls/aids.h"
#include "framework/controls/box.h"
#include "framework/controls/button.h"
#include "framework/families/picklist.h"
#include "framework/form/formset.h"
#include "framework/form/layout.h"
#include "framework/form/registry.h"
#include "framework/grid/grid.h"
#include "framework/grid/showgrid.h"
#include "masterdata/records.h"
#include "platform/db/buffer.h"
#include "runtime/messages.h"
#include "runtime/telephone.h"
#include "runtime/workstation.h"

namespace contact {
namespace {

using namespace ui;
using sa::sales;
using st::ctm;

/// The numbers of one customer or supplier, to be dialled one by one.
struct NumberList : db::Table {
    NumberList() : Table("number_list") {}
    db::Text tel{this, "tel", 30};
    db::Text rem{this, "rem", 30};
};
const NumberList numberList;

db::Rows numberRows(const QStringList& numbers) {
    db::Rows rows;
    for (const QString& number : numbers)
        rows.push_back(db::Row(numberList).set(numberList.tel, number));
    return rows;
}

void freeWorkstation() {
    rt::calls() = {};
}

/// Asks the host to dial for this workstation, and tells the user when the host does not dial or its tables are not
/// where the settings say.
void dial(const QString& number) {
    if (!rt::mayDial())
        return;
    try {
        requestDial(hostFolder(), rt::user().extension, number, rt::now());
    } catch (const Error& error) {
        rt::inform(error.message());
    }
}

/// The four boxes of the customer search, which the unknown-caller window and the dialler share.
struct SearchBoxes {
    explicit SearchBoxes(FormSet& form)
        : code(form.getkey("代        號", Format::text(10))), name(form.getkey("名　　稱", Format::text(50))),
          phone(form.getkey("電        話", Format::text(20))), address(form.getkey("公司地址", Format::text(60))) {}

    /// The customer whom the user chose among those found; none, after "查無資料", when none is found.
    std::optional<db::Row> search(FormSet& form) const {
        const CustomerSearch criteria{
            .code = code.text(), .name = name.text(), .phone = phone.text(), .address = address.text()};
        const db::Rows found = form.database().rows(criteria.query());
        if (found.empty()) {
            rt::inform("查無資料");
            return std::nullopt;
        }
        const auto chosen = pickFrom(form, "lookctm", found);
        if (!chosen || chosen->trimmed().isEmpty())
            return std::nullopt;
        return form.database().find(ctm.ctmno, chosen->trimmed());
    }

    void clear() const {
        for (Box* box : {&code, &name, &phone, &address})
            box->setValue(QString());
    }

    Box& code;
    Box& name;
    Box& phone;
    Box& address;
};

class UnknownCaller : public FormSet {
public:
    explicit UnknownCaller(const Opening& opening)
        : FormSet(opening, "未知來電通知視窗", Mode::Edit), m_number(arguments()[1].text().trimmed()), m_search(*this) {
        setModal(m_number.isEmpty());
        Box& calling = getkey("來電號碼", Format::text(20)).initially(arguments()[0].text().trimmed()).locked();
        m_calling = &calling;
        m_staff = &getkey("轉交業務", Format::text(10)).picks("seeksales", sales.salesno);
        m_replyBy = &withCalendarButton(getkey("預計回覆日期", Format::date()).calendar());
        m_text = &textget("留        言").phrases().lines(5);
        form({fields({{calling},
                      {m_search.code, m_search.name},
                      {m_search.phone, m_search.address},
                      {*m_staff, shownName("", *m_staff, sales.salesname)},
                      {*m_replyBy}}),
              grown(row({*m_text})),
              row({button("查客戶&F", [this] { searchCustomer(); }).picture("edit-find"),
                   button("清除&L", [this] { m_search.clear(); }).picture("edit-clear"),
                   button("新增客戶&N", [this] { addCustomer(); }).picture("contact-new"),
                   button("加入電話群組&G", [this] { addToGroup(); }).picture("list-add"), stretch(),
                   button("留言&V", [this] { leave(); }).picture("view-pim-notes"), quitButton()})});
        // However it is left, the workstation and the lines are free again, unless the customer's screen took over.
        connect(this, &FormSet::released, [] { freeWorkstation(); });
    }

protected:
    void opened() override { rt::calls().handling = true; }

private:
    void searchCustomer() {
        m_searched = true;
        if (const auto customer = m_search.search(*this)) {
            m_search.code.setValue((*customer)[ctm.ctmno]);
            m_search.name.setValue((*customer)[ctm.ctmname]);
            m_search.phone.setValue((*customer)[ctm.tel1]);
            m_search.address.setValue((*customer)[ctm.addressc]);
        }
    }

    void addCustomer() {
        const QString calling = m_calling->text().trimmed();
        try {
            addCaller(database(), m_search.code.text(), m_search.name.text(),
                      calling.isEmpty() ? m_search.phone.text() : calling, m_search.address.text());
        } catch (const Error& error) {
            return rt::inform(error.message());
        }
        rt::inform("新增完成");
        handOver(m_search.code.text().trimmed());
    }

    void addToGroup() {
        const QString calling = m_calling->text().trimmed();
        if (calling.isEmpty())
            return;
        if (!m_searched)
            return rt::inform("未輸入客戶或廠商資料,故無法加入電話群組");
        try {
            addToPhoneGroup(database(), m_search.code.text(), calling);
        } catch (const Error& error) {
            rt::inform(error.message());
            return rt::inform("未輸入客戶或廠商資料,故無法加入電話群組");
        }
        handOver(m_search.code.text().trimmed());
    }

    /// The customer's screen takes the call over, with the message number; it frees the workstation when it closes.
    void handOver(const QString& code) {
        const QString number = m_number;
        disconnect(this, &FormSet::released, nullptr, nullptr);
        release();
        answerCall({.type = customerType, .code = code}, number, true);
    }

    void leave() {
        if (!commit())
            return;
        const UnknownCall call{.number = m_number,
                               .callingNumber = m_calling->text().trimmed(),
                               .searched = m_searched,
                               .code = m_search.code.text(),
                               .name = m_search.name.text(),
                               .address = m_search.address.text(),
                               .staff = m_staff->text(),
                               .replyBy = m_replyBy->date(),
                               .text = m_text->value().text()};
        try {
            leaveUnknownCallerMessage(database(), call, rt::now());
        } catch (const MessageLacks& lacking) {
            rt::inform(lacking.message());
            return (void)focus(lacking.field == MessageLacks::Field::Text ? static_cast<Control&>(*m_text) : *m_staff);
        } catch (const Error& error) {
            return rt::inform(error.message());
        }
        m_number.clear();
        rt::inform("留言完成!");
        freeAndClose();
    }

    void freeAndClose() {
        freeWorkstation();
        release();
    }

    QString m_number;
    bool m_searched = false;
    SearchBoxes m_search;
    Box* m_calling = nullptr;
    Box* m_staff = nullptr;
    Box* m_replyBy = nullptr;
    MemoBox* m_text = nullptr;
};

/// The number, and the button that dials it.
Cells numberCells(bool editable, Action dialIt) {
    Cell number = Cell("電話", numberList.tel).places(20);
    if (!editable)
        number.readOnly();
    return {number, Cell::button("撥號", "撥號", std::move(dialIt)).tip("按此撥號")};
}

/// The numbers of the record on the screen that opened it, each of which a click on 撥號 dials.
class DialGroup : public FormSet {
public:
    explicit DialGroup(const Opening& opening)
        : FormSet(opening, "電話撥號群組視窗", Mode::Browse),
          m_grid(showgrid(*this, numberCells(false, [this] { dialCurrent(); }))) {
        setModal(true);
        const QStringList numbers = arguments()[0].text().split(u',', Qt::SkipEmptyParts);
        m_grid
            .onClick([this](int column) {
                if (column == 1)
                    dialCurrent();
            })
            .onEnterKey([this](int) { dialCurrent(); })
            .rowsWanted(6);
        m_grid.list(numberRows(numbers));
        form({grown(m_grid), row({stretch(), quitButton()})});
    }

private:
    void dialCurrent() {
        // The host is asked about first, so that even a blank row says when it cannot be reached.
        dial(m_grid.current() ? (*m_grid.current())[numberList.tel] : QString());
    }

    ShowGrid& m_grid;
};

class Dialler : public FormSet {
public:
    explicit Dialler(const Opening& opening)
        : FormSet(opening, "電話撥號視窗", Mode::Edit), m_numbers(numberList), m_search(*this) {
        setModal(true);
        use(m_numbers);
        m_box = &getkey("撥出號碼", Format::text(30));
        Grid& grid =
            xbrowse(*this, m_numbers, numberCells(true, [this] { dialListed(); })).withoutTools().rowsWanted(5);
        std::vector<Items> keys;
        const QStringList caps{"1", "2", "3", "4", "5", "6", "7", "8", "9", "*", "0", "#"};
        for (int row = 0; row < 4; ++row) {
            Items line;
            for (int column = 0; column < 3; ++column) {
                const QString key = caps[row * 3 + column];
                line.push_back(button(key, [this, key] { press(key); }).compact().onlyTabStops());
            }
            keys.push_back(line);
        }
        form({row({column({fields({{*m_box}}), fields(keys),
                           row({button("撥號&G",
                                       [this] {
                                           if (!m_box->text().trimmed().isEmpty())
                                               dial(m_box->text());
                                       })
                                    .picture("call-start"),
                                button("清除&L", [this] { clear(); }).picture("edit-clear")})}),
                   column({fields({{m_search.code}, {m_search.name}, {m_search.phone}, {m_search.address}}),
                           row({button("查客戶&F", [this] { searchCustomer(); }).picture("edit-find"), stretch()}),
                           grown(grid)})}),
              row({stretch(), quitButton()})});
        connect(this, &FormSet::released, [] { rt::calls().handling = false; });
    }

protected:
    void opened() override { focus(*m_box); }

private:
    void press(const QString& key) {
        const QString typed = m_box->text().trimmed();
        if (key == "*")
            m_box->setValue(keypadStep(typed, 1));
        else if (key == "#")
            m_box->setValue(keypadStep(typed, -1));
        else
            m_box->setValue(typed + key);
        continueTyping(*m_box, m_box->text());
    }

    void dialListed() {
        commit();
        dial(m_numbers.empty() ? QString() : m_numbers[numberList.tel]);
    }

    void clear() {
        m_search.clear();
        m_box->setValue(QString());
        m_numbers.removeAll();
    }

    void searchCustomer() {
        const auto customer = m_search.search(*this);
        if (!customer)
            return;
        m_box->setValue((*customer)[ctm.mobtel]);
        const QStringList numbers = masterdata::numbersToDial(
            {(*customer)[ctm.tel1], (*customer)[ctm.tel2], (*customer)[ctm.mobtel]}, (*customer)[ctm.tellist]);
        if (numbers.isEmpty())
            return;
        m_numbers.removeAll();
        m_numbers.append(numberRows(numbers));
        m_numbers.setCurrentIndex(0);
    }

    db::Buffer m_numbers;
    SearchBoxes m_search;
    Box* m_box = nullptr;
};

} // namespace

void registerCallWindows() {
    registerScreen<UnknownCaller>("tunknow");
    registerScreen<DialGroup>("callout");
    registerScreen<Dialler>("phonecall");
}

} // namespace contact
