// One text to many customers or suppliers: smsgctm, smsgsup, mailctm and mailsup are one window over the party and
// the channel. The list is the window's own: a query fills it, the user ticks, adds and removes rows, and the send
// drops the rows that it does not send to.
#include "contact/mail.h"
#include "contact/screens.h"
#include "data/eg/codes.h"
#include "data/st/customers.h"
#include "data/st/suppliers.h"
#include "framework/controls/aids.h"
#include "framework/controls/box.h"
#include "framework/controls/button.h"
#include "framework/controls/choices.h"
#include "framework/controls/range.h"
#include "framework/form/formset.h"
#include "framework/form/layout.h"
#include "framework/form/registry.h"
#include "framework/grid/grid.h"
#include "platform/db/buffer.h"
#include "platform/db/criteria.h"
#include "platform/os/mail.h"
#include "runtime/messages.h"
#include "runtime/sms.h"

#include <QDir>

namespace contact {
namespace {

using namespace ui;
using st::ctm;
using st::sup;

/// A row of the list: what both parties have that a send or the grid needs.
struct Recipient : db::Table {
    Recipient() : Table("recipient") {}
    db::Text code{this, "code", 10};
    db::Text name{this, "name", 50};
    db::Text tel1{this, "tel1", 20};
    db::Text tel2{this, "tel2", 20}; ///< a customer's second telephone, a supplier's fax
    db::Text fax1{this, "fax1", 20};
    db::Text addressc{this, "addressc", 60};
    db::Text mobtel{this, "mobtel", 20};
    db::Text email{this, "email", 50};
    db::Number sendmark{this, "sendmark", 1};
};
const Recipient recipient;

enum class Channel { Sms, Mail };

/// What tells the customers from the suppliers.
struct Party {
    const db::Table& table;
    const db::Text& code;
    const db::Text& name;
    const db::Text& tel2; ///< the second telephone of the SMS list
    const db::Text& areano;
    QString picker;
    QString codeCaption; ///< of the range, "客戶編號" or "客戶代號", and of the first column
    QString nameCaption;
    bool isCustomer;
};

const Party& customers() {
    static const Party party{ctm, ctm.ctmno, ctm.ctmname, ctm.tel2, ctm.areano, "seekctm", {}, "客戶名稱", true};
    return party;
}
const Party& suppliers() {
    static const Party party{sup,       sup.supno,  sup.supname, sup.fax1, sup.areano,
                             "seeksup", "廠商代號", "廠商名稱",  false};
    return party;
}

db::Row recipientOf(const Party& party, const db::Row& record) {
    const auto text = [&](const db::Text& customerField, const db::Text& supplierField) {
        return record[party.isCustomer ? customerField : supplierField];
    };
    return db::Row(recipient)
        .set(recipient.code, record[party.code])
        .set(recipient.name, record[party.name])
        .set(recipient.tel1, text(ctm.tel1, sup.tel1))
        .set(recipient.tel2, record[party.tel2])
        .set(recipient.fax1, text(ctm.fax1, sup.fax1))
        .set(recipient.addressc, text(ctm.addressc, sup.addressc))
        .set(recipient.mobtel, text(ctm.mobtel, sup.mobtel))
        .set(recipient.email, text(ctm.email, sup.email))
        .set(recipient.sendmark, 0);
}

QString currentFolder() {
    const QString path = QDir::toNativeSeparators(QDir::currentPath());
    return path.size() > 1 && path[1] == u':' ? path.mid(2) : path;
}

class BulkWindow : public FormSet {
public:
    BulkWindow(const Opening& opening, const QString& caption, const Party& party, Channel channel)
        : FormSet(opening, caption, Mode::Edit), m_party(party), m_channel(channel), m_list(recipient) {
        setModal(true);
        use(m_list);
        const QString codeCaption = party.isCustomer ? (channel == Channel::Sms ? "客戶編號" : "客戶代號") : "廠商代號";
        const QString rangeCaption =
            party.isCustomer ? (channel == Channel::Sms ? "客戶編號 從" : "客戶代號 從") : "廠商代號 從";
        m_codes = &pchoice_w(*this, rangeCaption, party.picker, party.code);
        if (party.isCustomer && channel == Channel::Sms)
            m_codes->initially(QString(), m_codes->last()); // every code up to the highest
        Items filters;
        if (party.isCustomer && channel == Channel::Sms)
            m_kind = &listing(combo("客戶類別", {}).editable(), st::ctmkind_v.query(), st::ctmkind.ctmkname);
        if (party.isCustomer && channel == Channel::Mail)
            m_salesperson =
                &listing(combo("業務代號", {}).editable(), db::from(eg::egsales).orderBy({eg::egsales.salesno}),
                         eg::egsales.salesno, {eg::egsales.salesname});
        if (!party.isCustomer || channel == Channel::Mail)
            m_postcode = &getkey("郵遞區號", Format::text(10));
        m_address = &getkey("地        址 從", Format::text(60));
        if (channel == Channel::Mail)
            m_subject = &getkey("主旨", Format::text(150)).phrases().places(60);
        m_text = &textget("發送內容").phrases().lines(4);

        const bool sms = channel == Channel::Sms;
        Cell code = Cell(codeCaption, recipient.code).picks(party.picker, party.code);
        code.onLeave([this] { fillRow(); });
        Cells cells{code, Cell(party.nameCaption, recipient.name).readOnly().places(20)};
        if (sms && party.isCustomer)
            cells.push_back(Cell("聯絡電話一", recipient.tel1).readOnly());
        else
            cells.push_back(Cell("電話", recipient.tel1).readOnly());
        if (sms)
            cells.push_back(Cell(party.isCustomer ? "聯絡電話二" : "傳真", recipient.tel2).readOnly());
        else
            cells.push_back(Cell("傳真", recipient.fax1).readOnly());
        cells.push_back(Cell("公司地址", recipient.addressc).readOnly().places(24));
        cells.push_back(sms ? Cell("行動電話", recipient.mobtel) : Cell("E-MAIL", recipient.email).places(20));
        cells.push_back(Cell(sms && party.isCustomer ? "發送" : "通知", recipient.sendmark).tick());
        Grid& grid = xbrowse(*this, m_list, cells).onlyDeletes().rowsWanted(10);
        grid.with(button("全選&A", [this] { toggleAll(); }).tip("全選/全不選").compact());
        m_grid = &grid;

        m_close =
            &button("結束作業&C", [this] { release(); }).picture("zqquit.bmp").abandonsInput().key(Qt::Key_Escape);
        std::vector<Items> lines{{*m_codes}};
        for (Control* filter : std::initializer_list<Control*>{m_kind, m_salesperson, m_postcode, m_address})
            if (filter)
                lines.push_back({*filter, slabel("(空白表全部)")});
        if (m_subject)
            lines.push_back({m_subject->span(2)});
        form({fields(lines), grown(grid), row({*m_text}),
              row({button("查詢資料&Q", [this] { query(); }).picture("edit-find"), stretch(),
                   sms ? button("發送簡訊&S", [this] { sendSms(); }).picture("dialog-messages")
                       : button("E-Mail&E", [this] { sendMail(); }).picture("mail-send"),
                   *m_close})});
    }

private:
    void query() {
        if (!commit())
            return;
        db::Query query =
            db::from(m_party.table).where(db::within(m_party.code, m_codes->span())).orderBy({m_party.code});
        if (const QString address = m_address->text().trimmed(); !address.isEmpty())
            query = query.where(db::contains(m_party.isCustomer ? ctm.addressc : sup.addressc, address));
        if (m_kind)
            query = query.where(db::equalIfGiven(ctm.ctmkname, m_kind->text()));
        if (m_salesperson)
            query = query.where(db::equalIfGiven(ctm.salesno, m_salesperson->text().section(u' ', 0, 0)));
        if (m_postcode)
            query = query.where(db::equalIfGiven(m_party.areano, m_postcode->text()));
        db::Rows rows;
        for (const db::Row& record : database().rows(query))
            rows.push_back(recipientOf(m_party, record));
        m_list.removeAll();
        m_list.append(std::move(rows));
        if (m_list.empty()) {
            if (m_party.isCustomer && m_channel == Channel::Sms)
                rt::inform("查無資料");
            else
                rt::warn("無此期間資料");
            focus(*m_close);
            return;
        }
        m_list.setCurrentIndex(0);
    }

    void fillRow() {
        if (m_list.empty())
            return;
        const QString code = m_list[recipient.code].trimmed();
        if (code.isEmpty())
            return;
        if (const auto record = database().find(m_party.code, code)) {
            const db::Row filled = recipientOf(m_party, *record);
            m_list.edit(m_list.currentIndex(), [&](db::Row& row) {
                for (const db::Text* field : {&recipient.name, &recipient.tel1, &recipient.tel2, &recipient.fax1,
                                              &recipient.addressc, &recipient.mobtel, &recipient.email})
                    row.set(*field, filled[*field]);
            });
        }
    }

    void toggleAll() {
        if (m_list.empty())
            return;
        const int tick = m_list.at(0)[recipient.sendmark] == 1 ? 0 : 1;
        m_list.editAll([tick](db::Row& row) { row.set(recipient.sendmark, tick); });
    }

    /// Drops the rows that are not ticked or lack a code or an address; false, after a message, when none is left.
    bool keepSendable(const db::Text& address) {
        m_list.removeIf([&address](const db::Row& row) {
            return row[recipient.code].trimmed().isEmpty() || row[address].trimmed().isEmpty() ||
                   row[recipient.sendmark] != 1;
        });
        if (m_list.empty()) {
            rt::warn("傳送資料未建立!");
            return false;
        }
        m_list.setCurrentIndex(0);
        return true;
    }

    void sendSms() {
        if (!commit() || !keepSendable(recipient.mobtel))
            return;
        const QString text = m_text->value().text().trimmed();
        if (text.isEmpty())
            return rt::inform("簡訊內容未輸入");
        if (const QString refusal = rt::smsRefusal(text); !refusal.isEmpty())
            return rt::inform(refusal);
        int issued = 0;
        for (const db::Row& row : db::Rows(m_list.rows())) {
            switch (rt::sendsms(row[recipient.mobtel], text)) {
            case rt::SmsOutcome::Issued:
                ++issued;
                break;
            case rt::SmsOutcome::NotIssued:
                rt::inform(row[recipient.mobtel].trimmed() + "傳送有誤,請檢查!");
                break;
            case rt::SmsOutcome::NothingToDo:
                break;
            }
        }
        // Only what went out is called sent.
        if (issued > 0)
            rt::inform("簡訊傳送完成!" + currentFolder());
    }

    void sendMail() {
        if (!commit() || !keepSendable(recipient.email))
            return;
        const QString folder = QDir::currentPath();
        const QString subject = m_subject->text().trimmed();
        const QString body = m_text->value().text().replace("\r\n", "\n").replace(u'\n', "\r\n");
        const int count = m_list.size();
        int sent = 0;
        try {
            for (; sent < count; ++sent) {
                rt::note(QString("傳送郵件中,共%1筆/目前第%2筆").arg(count, 5).arg(sent + 1, 5));
                sendLetter({.to = m_list.at(sent)[recipient.email], .subject = subject, .body = body}, Handing::Direct);
            }
        } catch (const Error& error) {
            // The run stops at the first failure; the rows that went are unticked, so that a second run skips them.
            rt::clearNotes();
            for (int row = 0; row < sent; ++row)
                m_list.set(row, recipient.sendmark, 0);
            QDir::setCurrent(folder);
            const QString failure = bulkMailFailure(m_list.at(sent)[recipient.email].trimmed(), error.message(), sent);
            return rt::warn(dynamic_cast<const os::MailFailure*>(&error) ? mailServiceMissing + "\r" + failure
                                                                         : failure);
        }
        rt::clearNotes();
        QDir::setCurrent(folder);
        rt::inform("通知郵件傳送完成!" + currentFolder());
    }

    const Party& m_party;
    const Channel m_channel;
    db::Buffer m_list;
    Range* m_codes = nullptr;
    Combo* m_kind = nullptr;
    Combo* m_salesperson = nullptr;
    Box* m_postcode = nullptr;
    Box* m_address = nullptr;
    Box* m_subject = nullptr;
    MemoBox* m_text = nullptr;
    Grid* m_grid = nullptr;
    Button* m_close = nullptr;
};

void registerBulk(const QString& name, const QString& caption, const Party& party, Channel channel) {
    registerScreen(name, [caption, &party, channel](const Opening& opening) {
        return std::make_unique<BulkWindow>(opening, caption, party, channel);
    });
}

} // namespace

void registerBulkWindows() {
    registerBulk("smsgctm", "客戶整批簡訊發送", customers(), Channel::Sms);
    registerBulk("smsgsup", "廠商整批郵件發送", suppliers(), Channel::Sms);
    registerBulk("mailctm", "客戶整批郵件發送", customers(), Channel::Mail);
    registerBulk("mailsup", "廠商整批郵件發送", suppliers(), Channel::Mail);
}

} // namespace contact
