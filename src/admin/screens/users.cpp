// `usermark`: the users and their rights, with its browse window, picker and print screen.
#include "admin/users.h"

#include "admin/screens/groups.h"
#include "framework/families/browse.h"
#include "framework/families/entry.h"
#include "framework/families/picklist.h"
#include "framework/families/print.h"
#include "framework/grid/grid.h"
#include "runtime/menu.h"
#include "runtime/messages.h"
#include "runtime/telephone.h"

namespace admin {
namespace {

using eg::useritem;
using eg::usermark;
using ui::Cell;
using ui::Cells;
using ui::Outcome;

/// The screen and its print window obey the rights of the menu's bar, however they are opened.
ui::Opening underMenuRights(ui::Opening opening) {
    const rt::MenuEntry& bar = rt::menuEntryOf("usermark");
    // Overwrites the cell that the caller passed in.
    opening.cell = {bar.column, bar.row};
    return opening;
}

// Edits a user together with one line of rights for each menu function. startedNew() and
// startedEdit() bring the lines in step with the menu, prepareSave() puts the password's digest
// into the header, and store() hands header and lines to saveUser(). The stored digest is never
// put into the password box; a placeholder tells whether there is one.
class UserScreen : public ui::Entry {
public:
    explicit UserScreen(const ui::Opening& opening)
        : Entry(underMenuRights(opening), "系統權限設定", eg::usermark_v, usermark.logno),
          m_rights(lines(eg::useritem_v)), m_code(fgetkey("使用識別碼", usermark.logno).recordKey("seekuser")),
          m_password(getkey("使用者密碼", ui::Format::text(eg::passwordWidth)).password()) {
        toolbar.seabtn.hide();
        toolbar.showbtn.hide();
        // The print window gets the key of the record that is shown, and through underMenuRights
        // the same rights as this screen.
        toolbar.prnbtn.setAction([this] { ui::open(underMenuRights(child("pusermark", {recordKey()}))); });
        navigator.browbtn.setAction([this] {
            // A pick without a result and a blank code both end up as an empty string, and the
            // shown record then stays.
            if (const QString code = pick("lookusermarkbrs").value_or(QString()); !code.isEmpty())
                showRecord(code);
        });
        m_code.check([this] { return acceptsCode(); });
        m_password.onTyping([this] { m_passwordTyped = true; });

        form(
            {toolbars("CH11"),
             ui::fields({
                 {m_code, getkey("名    稱", usermark.logname), m_password, chkbox("顯示成本", usermark.costmark)},
                 {getkey("部    門", usermark.deptno), getkey("連絡電話", usermark.tel),
                  getkey("地      址", usermark.address).span(2)},
                 {textget("備    註", usermark.rem).lines(2).span(3),
                  getkey("分機號碼", usermark.telidno).shownIf(!rt::setting::callerIdMode.is('0'))},
             }),
             ui::xbrowse(*this, m_rights, rightsCells()).fixedLines().rowsWanted(13),
             ui::remark(*this, "報表功能的「新增」至「調整」依序是:印表列印、螢幕預視、報表轉檔、印表機設定、資料匯出、"
                               "程式調整。權限在該使用者下次登入時生效。")});
    }

private:
    Cells rightsCells() {
        const QStringList heads{"可用", "新增", "查詢", "修改", "刪除", "列印", "調整", "預1", "預2", "預3"};
        Cells cells{Cell("代 號", useritem.funno).readOnly(), Cell("功 能 名 稱", useritem.funname).readOnly()};
        auto head = heads.begin();
        // The captions and rightFlags() advance in step, ten of each. A flag added there needs a
        // caption here, or the iterator runs past the end of the list.
        for (const db::Logical* flag : rightFlags()) {
            cells.push_back(Cell(*head++, *flag).tick());
            // The flags are compared by address, which picks out the one column whose change
            // carries the other nine along.
            if (flag == &useritem.ok0)
                cells.back().onChange([this] { m_rights.edit(m_rights.currentIndex(), followOpenFlag); });
        }
        cells.push_back(Cell("特  別  說  明", useritem.rem).readOnly());
        return cells;
    }

    /// An empty box may be left; the save refuses it.
    bool acceptsCode() {
        m_code.setValue(m_code.text().trimmed()); // the login trims what is typed
        // An empty code has to be let through here, since whyCodeIsRefused() would turn it down.
        const QString refusal = recordKey().isBlank() ? QString() : whyCodeIsRefused(database(), m_code.text());
        if (!refusal.isEmpty())
            rt::warn(refusal);
        return refusal.isEmpty();
    }

    void replaceRights(db::Rows rights) {
        m_rights.removeAll();
        m_rights.append(std::move(rights));
        m_rights.setCurrentIndex(0);
    }

    // Clears the box and the flag together. A flag left over from the previous record would make
    // the next save replace this user's password with what the empty box holds. The flag is reset
    // after setValue(), so it ends up false whatever that call sets off.
    void recordShown() override {
        m_password.setValue({});
        m_passwordTyped = false;
        m_password.editor()->setProperty("placeholderText", hasPassword() ? "(已設定,不輸入則不變)" : "(未設定)");
    }

    bool hasPassword() const { return !header[usermark.logid].isEmpty(); }

    // The rows from menuitem() have all ten flags on, so a new user starts with full rights until
    // some are taken away.
    void startedNew() override {
        rt::note("功能表整理中,請稍待!");
        replaceRights(menuitem());
        rt::clearNotes();
    }

    void startedEdit() override {
        rt::note("項目檢核中,請稍待!");
        // Lines that already cover the menu are left untouched, and the user is not bothered with
        // a message.
        if (coversMenu(m_rights.rows()))
            return rt::note("檢核項目完成");
        // Flags are carried over by function name. Functions that are new to the menu arrive with
        // all flags on, hence the request below to define the rights again.
        m_rights.replace(rebuiltRights(m_rights.rows()));
        rt::clearNotes();
        rt::inform("檢核項目有更新,請再定義權限");
    }

    bool prepareSave() override {
        // An emptied box looks just like an untouched one.
        if (m_passwordTyped && m_password.value().isBlank() && hasPassword())
            m_passwordTyped = rt::ask("密碼欄是空白,是否取消此使用者的密碼?");
        rt::note("密碼設定檢核中,請稍待!");
        // A blank password gives an empty credential, which takes the password away. Without
        // typing, the header keeps the digest it was read with.
        if (m_passwordTyped)
            header.set(usermark.logid, credentialOf(m_password.value().text()));
        rt::note("檢核完成,存檔中!");
        return true;
    }

    Outcome store() override {
        // Clears the note left by prepareSave() on each way out, a refusal or an exception
        // included.
        const auto done = qScopeGuard(rt::clearNotes);
        return saveUser(header, m_rights);
    }

    void saveRefused(const Outcome&) override {
        m_rights.setCurrentIndex(0);
        focus(m_code);
    }

    // The login check comes after the removal and before the commit, so that it counts the users
    // who would be left. Returning without a commit gives the removal up. The check matters only
    // while password checking is on.
    Outcome erase() override {
        db::Transaction transaction(database());
        const Outcome outcome = removeViews(transaction);
        if (outcome && rt::setting::rightsControl.is('1') && !someoneCanLogIn(database()))
            return Outcome::refused("W已啟動密碼,不可刪除最後一位使用者");
        if (outcome)
            transaction.commit();
        return outcome;
    }

    db::Buffer& m_rights;
    ui::Box& m_code;
    ui::Box& m_password;
    // Whether the password box has been typed in since the record was shown; only then does the
    // save touch the password.
    bool m_passwordTyped = false;
};

ui::Gather userSheet(ui::PrintWindow& ask) {
    ask.givenKey("使用識別碼", usermark.logno);
    const db::Row user = ask.lentRecord(usermark);
    // The names on the left of the variables are those the layout refers to, so the two must be
    // changed together.
    rt::ReportJob job{.layout = "rpumark",
                      .rows = ask.lentRows(useritem),
                      .variables = {{"cLogno", user[usermark.logno]},
                                    {"cLogname", user[usermark.logname]},
                                    {"cDeptno", user[usermark.deptno]},
                                    {"cAddress", user[usermark.address]},
                                    {"cTel", user[usermark.tel]},
                                    {"cLogname2", user[usermark.logname2]},
                                    {"cLogname3", user[usermark.logname3]},
                                    {"cLogname4", user[usermark.logname4]},
                                    {"cLogname5", user[usermark.logname5]},
                                    {"cRem", user[usermark.rem]}},
                      .shape = &useritem};
    std::ranges::for_each(job.rows, hashClearPassword); // rows from elsewhere may hold a copy of the password
    // The function holds its own copy of the job, so it does not depend on anything local to this
    // call.
    return [job] { return job; };
}

Cells browseCells() {
    return {{"使用識別碼", usermark.logno}, {"名稱", usermark.logname}, {"部門", usermark.deptno},
            {"地址", usermark.address},     {"聯絡電話", usermark.tel}, {"分機", usermark.telidno}};
}

} // namespace

// UserScreen reaches these windows by name: the browse button opens lookusermarkbrs, the code box
// uses seekuser and the print button pusermark. Leaving the browse window is declared to give a
// blank, which the button's action takes as no choice.
void declareUsers() {
    ui::registerScreen<UserScreen>("usermark");
    ui::declare(ui::Browse{
        .name = "lookusermarkbrs",
        .caption = "系統權限資料瀏覽",
        .rows = db::from(usermark),
        .cells = browseCells,
        .sorts = {{"使用識別碼", usermark.logno}, {"名稱", usermark.logname}},
        .onQuit = ui::Nothing::Blank,
    });
    ui::declare(ui::PickList{
        .name = "seekuser",
        .caption = "業務選擇視窗",
        .rows = eg::usermark_sv,
        .cells =
            [] {
                return Cells{{"識別碼", usermark.logno}, {"名稱", usermark.logname}};
            },
    });
    ui::declare(
        ui::Print{.name = "pusermark", .caption = "使用者密碼列印視窗", .conditions = userSheet, .modal = true});
}

} // namespace admin
