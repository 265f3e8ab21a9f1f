/*
 * Carries the steps that the master record screens share, from giving a new record its code to
 * copying, extra pages and contact with the party. A new record first shows a code that is merely
 * looked at, and the save takes the final one and refuses a blank. Copying asks for another code
 * in a CodePrompt and moves a fixed set of columns into the current record. PartyEntry builds on
 * this for records that can be called or written to: it opens on a caller when one is given, and
 * passes the record's contact data to other screens by name. The shared call state is marked as
 * handled on opening and reset on release.
 */
#include "masterdata/screens/masterentry.h"

#include "masterdata/codes.h"
#include "masterdata/records.h"
#include "runtime/messages.h"
#include "runtime/telephone.h"

namespace masterdata {

RecordPage::RecordPage(FormSet& opener, const QString& name, const QString& caption, const QString& formSet)
    : FormSet(opener.child(name), caption, opener.mode()) {
    setAdjustName("Scr_" + formSet);
}

RecordPage::RecordPage(FormSet& opener, const QString& name, const QString& caption, db::Buffer& record,
                       const QString& formSet)
    : RecordPage(opener, name, caption, formSet) {
    use(record);
}

ui::Item RecordPage::userFieldBoxes(const std::vector<UserField>& fields, int columns) {
    // The number of fields has to be a multiple of `columns`, because a block is added only when
    // it is full: 10 fields in 2 columns give two blocks of 5.
    const size_t perColumn = fields.size() / columns;
    ui::Items blocks;
    std::vector<ui::Items> lines;
    for (const UserField& own : fields) {
        ui::Box& box = getkey(own.caption(), own.field).phrases().shownIf(own.shown);
        // Qt closes the gap of a hidden widget unless its size policy says otherwise. sizePolicy()
        // returns a copy, so the changed policy has to be set back on the box.
        QSizePolicy policy = box.sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        box.setSizePolicy(policy);
        lines.push_back({box});
        // The exchange hands over the full block and leaves `lines` empty for the next column.
        if (lines.size() == perColumn)
            blocks.push_back(ui::fields(std::exchange(lines, {})));
    }
    return ui::row(blocks);
}

void RecordPage::run(ui::Items items, ui::Items buttons) {
    // The stretch keeps the caller's buttons to the left and pushes the close button to the right
    // edge. Both lists are taken by value, so the caller's own are not changed.
    buttons.insert(buttons.end(), {ui::stretch(), closeButton()});
    items.push_back(ui::row(buttons));
    form(items);
    exec();
}

CodePrompt::CodePrompt(const ui::Opening& opening, const QString& caption, ui::Mode mode,
                       const std::function<ui::Box&(FormSet&)>& declareBox)
    : FormSet(opening, caption, mode) {
    setModal(true);
    setAdjustName("Scr_stdforms");
    // The box is made on this prompt, not on the screen that opened it, which is why `declareBox`
    // is given the form set.
    ui::Box& code = declareBox(*this).places(24);
    form({ui::group({}, {code}), ui::row({ui::stretch(), sureButton([&] { answer(code.text()); }), quitButton()})});
}

// The base class reads `declared` before it is moved into `kind`; after that only `kind` may be
// used. `code` is built from `kind`, so `kind` must stay declared before it in the class. The
// condition is passed as a function, so it can be asked again later.
MasterEntry::MasterEntry(const ui::Opening& opening, Kind declared)
    : Entry(opening, declared.caption, declared.view, declared.key), kind(std::move(declared)),
      code(fgetkey(kind.keyCaption, kind.key).recordKey(kind.picker).when([this] { return !drawsSerials(); })) {}

bool MasterEntry::drawsSerials() const {
    return kind.numbering && kind.numbering->isSerial();
}

// The code shown here is provisional. prepareSave() hands it to take() and stores what comes back,
// which may be a different one.
void MasterEntry::startedNew() {
    if (drawsSerials())
        header.set(kind.key, kind.numbering->peek());
}

bool MasterEntry::prepareSave() {
    if (mode() != ui::Mode::Add)
        return true;
    // The code is taken before the test for a blank, since taking it sets the key being tested. If
    // guarded() reports a failure, the save ends here. This applies to any numbering, not just to
    // serials.
    if (kind.numbering && !ui::guarded([this] { header.set(kind.key, kind.numbering->take(header[kind.key])); }))
        return false;
    if (!recordKey().isBlank())
        return true;
    rt::inform(kind.keyCaption + "無法為空白,故不可存檔");
    focus(code);
    return false;
}

ui::Button& MasterEntry::copyButton() {
    return button("複製&Q", [this] { copy(); }).picture("zqcopy.bmp").tip("按此鈕可拷貝已存在資料").noTabStop();
}

void MasterEntry::copy() {
    if (!isEditing())
        return;
    // The record needs its own code before anything is copied into it.
    if (recordKey().isBlank())
        return rt::inform(kind.copyWithoutCode);
    const auto sourceBox = [this](FormSet& prompt) -> ui::Box& {
        return prompt.fgetkey(kind.keyCaption, kind.key).picks(kind.picker, kind.key);
    };
    // Leaving the prompt without an answer gives an empty value, which is handled below like a
    // blank code: nothing is looked up.
    const Value named =
        CodePrompt(child(kind.copyPrompt), kind.copyCaption, ui::Mode::Edit, sourceBox).exec().value_or("");
    // A blank or unknown code leaves the record as it was. Otherwise only the columns in
    // `kind.copied` are overwritten, and the others keep what was typed.
    if (const auto source = named.isBlank() ? std::nullopt : database().find(kind.key, named)) {
        header.edit(header.currentIndex(), [&](db::Row& record) {
            for (const db::Column& field : kind.copied)
                record.setValue(field, source->value(field));
        });
    }
}

ui::Button& MasterEntry::userPageButton(const std::vector<UserField>& fields, ui::Action open) {
    return button("自定頁&F", std::move(open))
        .picture("view-form")
        .shownIf(std::ranges::any_of(fields, &UserField::shown));
}

void MasterEntry::tellOfTwin(const db::Text& field, const QString& message) {
    // An empty field is not compared, so records that merely lack the value are not reported. A
    // twin leads to a message and does not itself stop a save.
    if (header.current().value(field).isBlank())
        return;
    if (const auto twin = otherWithSame(database(), header.current(), field, kind.key))
        rt::inform(message + *twin);
}

PartyEntry::PartyEntry(const ui::Opening& opening, Kind kind, Contact contact)
    : MasterEntry(opening, std::move(kind)), m_contact(std::move(contact)),
      m_messageNumber(wasGivenCaller() ? arguments()[1].text().trimmed() : QString()) {
    // Puts the shared call state back to its defaults, which also clears the `handling` mark set
    // in opened().
    connect(this, &FormSet::released, [] { rt::calls() = {}; });
}

void PartyEntry::opened() {
    MasterEntry::opened();
    if (wasGivenCaller())
        showRecord(arguments()[0].text());
    // Set with or without a caller, so it stands outside the condition above.
    rt::calls().handling = true;
}

ui::Button& PartyEntry::mailButton(const QString& caption) {
    // Pressing the button during editing does nothing; the same holds for the text message below.
    const auto mail = [this] {
        if (!isEditing())
            pick("addmail", {m_contact.type, recordKey(), header[m_contact.name], header[m_contact.email]});
    };
    return button(caption + "&W", mail).picture("zqemail.bmp").needs("addmail");
}

ui::Button& PartyEntry::smsButton(const QString& caption) {
    const auto send = [this] {
        if (!isEditing())
            pick("addmsg2", {header[m_contact.mobile]});
    };
    return button(caption + "&T", send).picture("dialog-messages").needs("addmsg2");
}

ui::Button& PartyEntry::messageButton() {
    return button("留言&V", [this] { leaveMessage(); }).picture("view-pim-notes").needs("addmsg");
}

ui::Button& PartyEntry::dialButton() {
    return button("撥號&G", [this] { dial(); }).picture("call-start").needs("callout");
}

void PartyEntry::leaveMessage() {
    // This test comes before the message number is given away, so a refused press keeps it for
    // later.
    if (rt::setting::callerIdMode.is('0'))
        return rt::inform("未啟用來電顯示,無法留言");
    // The message of a call is completed once; a second press writes a new one.
    pick("addmsg", {std::exchange(m_messageNumber, {}), m_contact.type, recordKey(), header[m_contact.name]});
}

void PartyEntry::dial() {
    if (!rt::mayDial())
        return;
    const QStringList numbers = numbersToDial(
        {header[m_contact.tel1], header[m_contact.tel2], header[m_contact.mobile]}, header[m_contact.telephoneList]);
    if (numbers.isEmpty())
        return rt::inform("未輸入任何電話可以撥號");
    // The numbers travel as a single argument separated by commas, so two numbers arrive as
    // "first,second".
    pick("callout", {numbers.join(u',')});
}

} // namespace masterdata
