// The entry screens of messages (svevent) and to-do items (wkmsg), each around the panel that its quick edit shares.
#include "contact/numbers.h"
#include "contact/screens.h"
#include "contact/screens/records.h"
#include "contact/todos.h"
#include "data/cr/messages.h"
#include "data/cr/todos.h"
#include "framework/controls/documentnumber.h"
#include "framework/families/entry.h"
#include "framework/form/registry.h"
#include "runtime/messages.h"
#include "runtime/workstation.h"

namespace contact {
namespace {

using namespace ui;
using cr::svevent;
using cr::wkmsg;

// Sets up the message and the to-do entry windows, each over one table keyed and ordered by
// tradeno. Each constructor ties a DocumentNumber to the number and date fields of its panel, then
// lays out the panel's fields and memos under the toolbars. startedNew() begins the number of a
// new record, and prepareSave() passes it to drawNumber(), which answers false when no usable
// number came out. registerEntries() makes both windows known by name.
const db::View messagesByNumber{
    .name = "svevent", .table = svevent, .order = {svevent.tradeno}, .keys = {svevent.tradeno}};
const db::View todosByNumber{.name = "wkmsg", .table = wkmsg, .order = {wkmsg.tradeno}, .keys = {wkmsg.tradeno}};

/// What the two entries share: the number, drawn at the save, that must be neither blank nor stored.
class NumberedEntry : public Entry {
protected:
    NumberedEntry(const Opening& opening, const QString& caption, const db::View& view, const db::Column& key)
        : Entry(opening, caption, view, key) {}

    /// A drawn serial that a stored record carries already, typed there by hand, is drawn again until it is free.
    bool drawNumber(DocumentNumber& number, const rt::DocumentNumbering& numbering, const db::Text& key) {
        // Only a new record gets a number; a changed one keeps the key it is stored under.
        if (mode() != Mode::Add)
            return true;
        // Each pass takes a number and looks it up. If the draws give 7, 8 and 9 and the first two
        // are stored, the third pass ends on 9. A typed number leaves after one pass, stored or
        // not, and the bound ends the loop after 1002 draws (tries 0 to 1001).
        for (int tries = 0;; ++tries) {
            if (!number.take())
                return false;
            if (numbering.isTyped() || !database().find(key, number.number.text()) || tries > 1000)
                break;
        }
        // The loop can also end on a stored number, typed or drawn at the bound, so this check has
        // the last word.
        try {
            checkNewNumber(database(), key, number.number.text());
        } catch (const Error& error) {
            rt::inform(error.message());
            // A typed number is unlocked so that the user can correct it; a drawn one stays
            // locked.
            focus(number.number.locked(!numbering.isTyped()));
            return false;
        }
        return true;
    }
};

class MessageEntry : public NumberedEntry {
public:
    explicit MessageEntry(const Opening& opening)
        : NumberedEntry(opening, "留言記錄管理系統", messagesByNumber, svevent.tradeno),
          m_panel(*this, header, Host::Entry), m_key(messageNumbers, m_panel.number, m_panel.date, "　服務日期未輸入") {
        searchWith("svevsfmt");
        browseWith("looksvevbrs");
        printWith("psvevent");
        form({toolbars("CH12"), m_panel.fields(), grown(m_panel.memos())});
    }

private:
    void startedNew() override {
        m_key.startNew();
        header.set(svevent.tradetime, longTime(rt::now()));
        if (messageNumbers.isTyped())
            focus(m_key.number);
    }

    bool prepareSave() override { return drawNumber(m_key, messageNumbers, svevent.tradeno); }

    MessagePanel m_panel;
    // Must stay declared after m_panel: members are built in this order, and this one is given the
    // panel's number and date.
    DocumentNumber m_key;
};

class TodoEntry : public NumberedEntry {
public:
    explicit TodoEntry(const Opening& opening)
        : NumberedEntry(opening, "待辦事項建立系統", todosByNumber, wkmsg.tradeno), m_panel(*this, header, Host::Entry),
          m_key(todoNumbers, m_panel.number, m_panel.date, "　建檔日期未輸入") {
        searchWith("wkmsgsfmt");
        browseWith("lookwkmsgbrs");
        toolbar.prnbtn.hide(); // the period list prints them
        const db::Arguments& given = arguments();
        // Only noted here; opened() starts the new record once the base class has finished
        // opening.
        m_adds = given[2].text().trimmed() == "ADD";
        if (m_adds)
            setModal(true);
        // A fourth argument that is not blank overrules the line above: ADD with 0 is not modal,
        // ADD with a blank is.
        if (!given[3].text().trimmed().isEmpty())
            setModal(given[3].integer() == 1);
        form({toolbars("CH12"), m_panel.fields(), grown(m_panel.memos())});
    }

private:
    void opened() override {
        NumberedEntry::opened();
        if (m_adds)
            startNew();
    }

    void startedNew() override {
        m_key.startNew();
        if (todoNumbers.isTyped())
            focus(m_key.number);
    }

    bool prepareSave() override { return drawNumber(m_key, todoNumbers, wkmsg.tradeno); }

    TodoPanel m_panel;
    DocumentNumber m_key;
    bool m_adds = false;
};

} // namespace

void registerEntries() {
    registerScreen<MessageEntry>("svevent");
    registerScreen<TodoEntry>("wkmsg");
}

} // namespace contact
