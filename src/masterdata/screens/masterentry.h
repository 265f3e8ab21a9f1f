// What the customer, supplier and goods screens share: the code of a new record, the copy, and their further pages.
#pragma once

#include "framework/families/entry.h"
#include "masterdata/userfields.h"

namespace masterdata {

struct CodeNumbering;

/// A modal page of the record that its opener is showing. What is typed is saved or undone with that record.
class RecordPage : public ui::FormSet {
public:
    RecordPage(FormSet& opener, const QString& name, const QString& caption, const QString& formSet = "stdforms");
    RecordPage(FormSet& opener, const QString& name, const QString& caption, db::Buffer& record,
               const QString& formSet = "stdforms");

    /// A box for each field, down that many columns. One that is switched off leaves its place empty.
    ui::Item userFieldBoxes(const std::vector<UserField>& fields, int columns);
    /// Lays the items out above the close button, and waits.
    void run(ui::Items items, ui::Items buttons = {});
};

/// Asks for one code, which OK answers. `declareBox` makes the box.
class CodePrompt : public ui::FormSet {
public:
    CodePrompt(const ui::Opening& opening, const QString& caption, ui::Mode mode,
               const std::function<ui::Box&(FormSet&)>& declareBox);
};

class MasterEntry : public ui::Entry {
protected:
    struct Kind {
        QString caption;
        const db::View& view;
        const db::Text& key;
        QString keyCaption;
        QString picker;
        const CodeNumbering* numbering = nullptr; ///< null where codes are only typed
        QString copyPrompt;
        QString copyCaption;
        QString copyWithoutCode; ///< the message
        db::Columns copied;
    };

    MasterEntry(const ui::Opening& opening, Kind kind);

    /// Fills the record from another, which the user names.
    ui::Button& copyButton();
    /// Shown when the site has switched on one of the fields.
    ui::Button& userPageButton(const std::vector<UserField>& fields, ui::Action open);
    /// Says `message` and the code of another record that has the same `field`, if there is one.
    void tellOfTwin(const db::Text& field, const QString& message);

    void startedNew() override;
    bool prepareSave() override;

    const Kind kind;
    ui::Box& code;

private:
    bool drawsSerials() const;
    void copy();
};

/// A customer or a supplier: somebody who calls, and is called and written to through the contact centre.
/// The screen's arguments are the code of the caller and the number of the message that was recorded for the call.
class PartyEntry : public MasterEntry {
protected:
    struct Contact {
        QString type; ///< 客戶 or 廠商
        const db::Text& name;
        const db::Text& email;
        const db::Text& tel1;
        const db::Text& tel2;
        const db::Text& mobile;
        const db::Memo& telephoneList;
    };

    PartyEntry(const ui::Opening& opening, Kind kind, Contact contact);

    bool wasGivenCaller() const { return !arguments()[0].isBlank(); }
    bool holdsMessage() const { return !m_messageNumber.isEmpty(); }

    ui::Button& mailButton(const QString& caption);
    ui::Button& smsButton(const QString& caption);
    ui::Button& messageButton();
    ui::Button& dialButton();

    void opened() override;

private:
    void leaveMessage();
    void dial();

    const Contact m_contact;
    QString m_messageNumber;
};

} // namespace masterdata
