// The windows that leave word for someone: a message for a member of staff (addmsg), one SMS (addmsg2) and one e-mail
// (addmail) to a customer or a supplier.
#include "contact/mail.h"
#include "contact/messages.h"
#include "contact/numbers.h"
#include "contact/screens.h"
#include "data/sa/employees.h"
#include "data/st/customers.h"
#include "data/st/suppliers.h"
#include "framework/controls/aids.h"
#include "framework/controls/box.h"
#include "framework/controls/button.h"
#include "framework/families/picklist.h"
#include "framework/form/formset.h"
#include "framework/form/layout.h"
#include "framework/form/registry.h"
#include "platform/os/mail.h"
#include "runtime/dialogs.h"
#include "runtime/messages.h"
#include "runtime/sms.h"
#include "runtime/workstation.h"

#include <QDir>

namespace contact {
namespace {

using namespace ui;
using sa::sales;
using st::ctm;
using st::sup;

/// Arguments: the number of the missed-call message that it completes (blank for none), 客戶 or 廠商, the code and the
/// name of the record on the screen that opened it.
class LeaveMessage : public FormSet {
public:
    // The type and the code are fixed at opening and shown locked, because history() and sms()
    // look records up by them. The name starts from the fourth argument but stays open to change,
    // and the changed name is what leave() and mail() pass on.
    explicit LeaveMessage(const Opening& opening)
        : FormSet(opening, "留言記錄視窗", Mode::Edit), m_number(arguments()[0].text().trimmed()),
          m_type(arguments()[1].text().trimmed()), m_code(arguments()[2].text().trimmed()) {
        setModal(true);
        m_name = &getkey("名稱", Format::text(50)).initially(arguments()[3].text().trimmed());
        m_staff = &getkey("轉交業務", Format::text(10)).picks("seeksales", sales.salesno);
        m_replyBy = &withCalendarButton(getkey("預計回覆日期", Format::date()).calendar());
        m_text = &textget("留言").phrases().lines(5);
        form({fields({{getkey("代號", Format::text(10)).initially(m_code).locked(),
                       getkey("類別", Format::text(4)).initially(m_type).locked()},
                      {m_name->span(2)},
                      {*m_staff, shownName("", *m_staff, sales.salesname)},
                      {*m_replyBy}}),
              grown(row({*m_text})),
              row({button("留言&L", [this] { leave(); }).picture("view-pim-notes"),
                   button("歷史&H", [this] { history(); }).picture("view-history"),
                   button("傳郵件&M", [this] { mail(); }).picture("zqemail.bmp").needs("addmail"),
                   button("傳簡訊&S", [this] { sms(); }).picture("dialog-messages").needs("addmsg2"), stretch(),
                   quitButton()})});
    }

private:
    void leave() {
        // Nothing is read from the fields until commit() has accepted them; a refusal leaves the
        // window as it was.
        if (!commit())
            return;
        // Number, type and code come from the opening arguments, the rest from the fields as they
        // stand now.
        const LeftMessage message{.number = m_number,
                                  .type = m_type,
                                  .code = m_code,
                                  .name = m_name->text(),
                                  .staff = m_staff->text(),
                                  .replyBy = m_replyBy->date(),
                                  .text = m_text->value().text()};
        try {
            // Handlers are tried in order, so the one for a lacking field stands before the
            // general one: it can also put the cursor where the entry is missing.
            leaveMessage(database(), message, rt::now());
        } catch (const MessageLacks& lacking) {
            rt::inform(lacking.message());
            // The cast gives both branches one type, as a MemoBox and a Box have no common one by
            // themselves. Any field other than the text leads to the staff box.
            return (void)focus(lacking.field == MessageLacks::Field::Text ? static_cast<Control&>(*m_text) : *m_staff);
        } catch (const Error& error) {
            return rt::inform(error.message());
        }
        m_number.clear(); // a missed call is completed once
        rt::inform("留言完成!");
        release();
    }

    // Looks up by type and code together, and opens the list only when there is something in it.
    void history() {
        const db::Rows messages = historyOf(database(), m_type, m_code);
        if (messages.empty())
            return rt::inform("無此客戶留言記錄");
        pickFrom(*this, "looksvev1", messages);
    }

    // The order must match what SingleMail reads: type, code, name, address. The address goes out
    // blank, so the user types it there.
    void mail() { pick("addmail", {m_type, m_code, m_name->text(), QString()}); }

    // Only the supplier type is looked up among the suppliers; any other type counts as a
    // customer. If no record has the code, the number stays empty and the SMS window opens with a
    // blank field to type in.
    void sms() {
        QString mobile;
        if (m_type == supplierType) {
            if (const auto supplier = database().find(sup.supno, m_code))
                mobile = (*supplier)[sup.mobtel];
        } else if (const auto customer = database().find(ctm.ctmno, m_code)) {
            mobile = (*customer)[ctm.mobtel];
        }
        pick("addmsg2", {mobile});
    }

    // Blank when the window completes no missed call, and blanked again once a message has been
    // left.
    QString m_number;
    const QString m_type;
    const QString m_code;
    // These point at controls that the constructor gets from getkey() and textget(); they are set
    // there before any button can use them, and this class does not delete them.
    Box* m_name = nullptr;
    Box* m_staff = nullptr;
    Box* m_replyBy = nullptr;
    MemoBox* m_text = nullptr;
};

/// Argument: the mobile number, perhaps blank.
class SingleSms : public FormSet {
public:
    explicit SingleSms(const Opening& opening) : FormSet(opening, "發送簡訊視窗", Mode::Edit) {
        setModal(true);
        m_mobile = &getkey("手機號碼", Format::text(20)).initially(arguments()[0].text());
        m_text = &textget("簡訊內容").phrases().lines(5);
        form({fields({{*m_mobile}}), grown(row({*m_text})),
              row({stretch(), button("傳送&S", [this] { send(); }).picture("mail-send"), quitButton()})});
    }

protected:
    // Starts on the number even when it was passed in, so that it can be checked or typed first.
    void opened() override { focus(*m_mobile); }

private:
    void send() {
        if (!commit())
            return;
        // Both texts are trimmed before the tests, so blanks alone count as not entered, and the
        // text that is tested is the very one that is sent.
        const QString mobile = m_mobile->text().trimmed();
        const QString text = m_text->value().text().trimmed();
        if (mobile.isEmpty() || text.isEmpty())
            return rt::inform("手機號碼或是簡訊內容未輸入");
        // An empty refusal means that the text may go; otherwise it holds the reason to show.
        if (const QString refusal = rt::smsRefusal(text); !refusal.isEmpty())
            return rt::inform(refusal);
        // Only an issued SMS empties the text and releases the window. After a failure the text
        // stays for another try, and when there was nothing to do the window stays without a word.
        switch (rt::sendsms(mobile, text)) {
        case rt::SmsOutcome::Issued:
            rt::inform("已成功傳送");
            m_text->setValue(QString());
            return release();
        case rt::SmsOutcome::NotIssued:
            return rt::inform("傳送有誤,請檢查");
        case rt::SmsOutcome::NothingToDo:
            return;
        }
    }

    Box* m_mobile = nullptr;
    MemoBox* m_text = nullptr;
};

/// Arguments: the kind of party, its code, its name and its address. The name and ATTN. are only for the user.
class SingleMail : public FormSet {
public:
    explicit SingleMail(const Opening& opening) : FormSet(opening, "郵件傳送視窗", Mode::Edit) {
        setModal(true);
        m_address = &getkey("EMAIL", Format::text(60)).initially(arguments()[3].text().trimmed());
        m_subject = &getkey("主      題", Format::text(60));
        // A path is kept whole, however long: a cut one would attach another file or none.
        m_attachment = &getkey("郵件附件", Format::text(1000)).places(60);
        // The button only fills the attachment field, so a path can be typed there just as well;
        // send() reads the field, not the dialog.
        Button& choose = button("...", [this] { chooseAttachment(); }).tip("輸選擇附件檔案").compact().noTabStop();
        m_body = &textget("內      容").lines(8);
        form({fields({{getkey("類別", Format::text(4)).initially(arguments()[0].text()).locked(),
                       getkey("代        號", Format::text(10)).initially(arguments()[1].text()).locked()},
                      {getkey("名　　稱", Format::text(50)).initially(arguments()[2].text()).span(2)},
                      {getkey("ATTN.", Format::text(30)).span(2)},
                      {m_address->span(2)},
                      {m_subject->span(2)},
                      {m_attachment->with(choose).span(2)}}),
              grown(row({*m_body})),
              row({stretch(), button("傳郵件&M", [this] { send(); }).picture("zqemail.bmp"), quitButton()})});
    }

private:
    void chooseAttachment() {
        // A cancelled dialog gives an empty path, and the attachment chosen before is then kept.
        const QString path = rt::chooseFile("請選擇檔案:", {}, {}, "選擇");
        if (!path.isEmpty())
            m_attachment->setValue(path);
    }

    void send() {
        if (!commit())
            return;
        // The current folder belongs to the whole process. It is noted before the letter is handed
        // over and put back at the end, after success and after either failure caught below, so
        // that relative paths elsewhere keep their meaning.
        const QString folder = QDir::currentPath();
        const Letter letter{.to = m_address->text(),
                            .subject = m_subject->text(),
                            .body = m_body->value().text(),
                            .attachment = m_attachment->text()};
        try {
            // The setting decides the way: 1 hands the letter over through a window, any other
            // value directly.
            sendLetter(letter, setting::mailWindow.is('1') ? Handing::Window : Handing::Direct);
        } catch (const os::MailFailure&) {
            // A failure of the mail service gets this fixed text, while other errors show their
            // own. The window is not released in either case, so the letter can be sent again.
            rt::warn(mailServiceMissing);
        } catch (const Error& error) {
            rt::warn(error.message());
        }
        QDir::setCurrent(folder);
    }

    Box* m_address = nullptr;
    Box* m_subject = nullptr;
    Box* m_attachment = nullptr;
    MemoBox* m_body = nullptr;
};

} // namespace

// The names are those that LeaveMessage passes to pick() and needs(), so they must change
// together.
void registerLetterWindows() {
    registerScreen<LeaveMessage>("addmsg");
    registerScreen<SingleSms>("addmsg2");
    registerScreen<SingleMail>("addmail");
}

} // namespace contact
