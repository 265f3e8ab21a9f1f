/*
 * Carries text between an editor and the value that Control keeps, for a one-line box and a memo
 * box. Typed text stays in the editor until leave() has checked it and hands it to edited();
 * display() goes the other way and marks the text as not typed. The one-line box holds a single
 * look-up, so of picks(), phrases(), calendar(), photo() and document() the last one called
 * counts. F2, a double click and the button behind the box all reach it through lookUp().
 */
#include "framework/controls/box.h"

#include "framework/form/formset.h"
#include "framework/form/look.h"
#include "framework/form/popup.h"
#include "platform/core/big5.h"
#include "platform/os/desktop.h"
#include "runtime/dialogs.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "runtime/workstation.h"

#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QtMath>

namespace ui {
namespace {

/// '0' offers every phrase; otherwise those of the box's group, from the server with '2'.
constexpr rt::Setting phraseSource{'1', 106};
constexpr int framePadding = 14;
/// Text of this width or less keeps its size; longer text takes the room that there is.
constexpr int shortText = 14;

std::optional<QString> choosePhrase(FormSet& form, const Phrases& source, const QString& text) {
    if (phraseSource.is('0'))
        return form.pick("seekphra", {text});
    if (!source.fromServer && !phraseSource.is('2'))
        return form.pick("lookphrase", {text, source.group, source.sharedGroup});
    // Asked at the moment of the look-up, not when the box is set up, so the phrases follow what
    // the form holds now.
    const QString reference = source.reference ? source.reference().trimmed() : QString();
    return form.pick("lookphrase", {text, source.group, source.sharedGroup, source.serverTable, reference, true});
}

// The event must be a context menu event, because the cast below is unchecked; both event filters
// test the type first. exec() returns once the menu is closed.
void showEditPopup(QWidget& editor, const QEvent& event) {
    QMenu menu(&editor);
    addEditEntries(menu, &editor);
    menu.exec(static_cast<const QContextMenuEvent&>(event).globalPos());
}

// Takes any event and ignores all but focus changes, so the filters can pass on everything they
// see.
void followKeyboardLayout(const QEvent& event) {
    if (rt::setting::keyboardLayouts.is('!') && (event.type() == QEvent::FocusIn || event.type() == QEvent::FocusOut))
        os::activateKeyboard(event.type() == QEvent::FocusIn ? os::Keyboard::Chinese : os::Keyboard::English);
}

} // namespace

Box::Box(FormSet& form, const QString& kind, const QString& caption, const Format& format)
    : Declared(form, kind, caption), m_format(format), m_editor(new QLineEdit(this)) {
    m_editor->setObjectName("Text1");
    m_editor->setFocusPolicy(Qt::TabFocus);
    m_editor->setAcceptDrops(false);
    m_editor->installEventFilter(this);
    strip().addWidget(m_editor, 1);
    strip().addStretch();
    // Qt emits textEdited for the user's edits only, not for setText(). Text put in by display()
    // therefore never counts as typed.
    connect(m_editor, &QLineEdit::textEdited, this, [this] {
        m_typed = true;
        m_justPicked = false;
    });
    if (format.type == db::Type::Date)
        calendar();
    applyFormat();
    setValue(format.blank());
}

Box::Box(FormSet& form, const QString& kind, const QString& caption, const db::Column& field)
    : Box(form, kind, caption, Format::of(field)) {
    bind(field);
}

// Widths are counted in places, then turned into pixels. Text of 40 places grows: at least 20
// places, no upper limit. A number of 8 places does not: at least 9 and at most 11. After
// places(5) the same number may shrink to 5, while its upper limit stays 11.
void Box::applyFormat() {
    m_format.applyTo(*m_editor);
    const int places = m_format.places();
    const bool grows = !m_format.isNumber() && m_format.type != db::Type::DateTime && places > shortText;
    const int least = m_places > 0 ? m_places : grows ? std::min(places, 20) : places + 1;
    m_editor->setMinimumWidth(widthOf(*m_editor, least) + framePadding);
    m_editor->setMaximumWidth(grows ? QWIDGETSIZE_MAX : widthOf(*m_editor, std::max(least, places + 3)) + framePadding);
    m_editor->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Shows the stored value again in the new format. Text typed but not yet taken over is lost,
    // so the setters that end here belong to the building of a screen.
    Box::display(Control::value());
}

Box& Box::decimals(int places) {
    m_format.decimals = places;
    m_format.masked = true;
    return applyFormat(), *this;
}

Box& Box::places(int count) {
    m_places = count;
    return applyFormat(), *this;
}

Box& Box::password() {
    m_isSecret = true;
    m_editor->setObjectName({}); // or a script could ask the editor
    m_editor->setEchoMode(QLineEdit::Password);
    m_editor->setStyleSheet("QLineEdit { lineedit-password-character: 42 }"); // an asterisk
    return *this;
}

Box& Box::upperCase(bool on) {
    m_format.upperCase = on;
    return applyFormat(), *this;
}

Box& Box::chineseInput() {
    m_chineseInput = true;
    return *this;
}

Box& Box::picks(const QString& window, const db::Column& key) {
    return picks(KeyRule{.window = window, .key = &key});
}

Box& Box::picks(const QString& window) {
    return picks(KeyRule{.window = window});
}

// Replaces the whole rule and the look-up. What an earlier call set in the rule, acceptsUnknown()
// included, is gone.
Box& Box::picks(KeyRule rule) {
    m_key = std::move(rule);
    m_lookUp = [this] { pickCode(); };
    m_editor->setToolTip(keyFieldTip());
    return keysAreUpperCase() ? upperCase() : *this;
}

// Call it after picks(), which would reset it.
Box& Box::acceptsUnknown() {
    m_key.acceptsUnknown = true;
    return *this;
}

// Takes the field bound at this moment as the key, so the box has to be bound beforehand.
Box& Box::recordKey(const QString& window) {
    return picks(KeyRule{.window = window, .key = field(), .isRecordKey = true});
}

void Box::pickCode() {
    if (!m_key.canPick())
        return;
    if (const auto code = m_key.pick(form(), m_editor->text())) {
        edited(*code);
        // Set after edited(), because any display() on the way clears it. leave() passes it to the
        // key rule, and the first key typed clears it again.
        m_justPicked = true;
        m_editor->selectAll();
    }
}

Box& Box::phrases() {
    return phrases({.group = caption().trimmed()});
}

Box& Box::phrases(Phrases source) {
    m_lookUp = [this, source = std::move(source)] {
        const QString typed = m_editor->text().trimmed();
        if (const auto phrase = choosePhrase(form(), source, typed)) {
            // The phrase goes behind the typed text and the whole is cut to the field's width. In
            // a field of 10 places, "ab" leaves 8, room for four Chinese characters.
            edited(big5::left(typed + phrase->trimmed(), m_format.width));
            m_editor->end(false);
        }
    };
    return *this;
}

Box& Box::calendar() {
    m_lookUp = [this] {
        // A calendar closed without a choice gives an empty string, hence an invalid date, and the
        // box keeps what it has.
        const QDate chosen = QDate::fromString(form().pick("zqcalendar", {date()}).value_or(""), Qt::ISODate);
        if (chosen.isValid())
            edited(chosen);
    };
    return *this;
}

Box& Box::photo(int kind) {
    m_lookUp = [this, kind] {
        QString path = m_editor->text().trimmed();
        if (path.isEmpty())
            path = rt::chooseFile("請選一張圖形檔:");
        // The form returns the path to keep, which may differ from the one passed in; without an
        // answer the box is left alone.
        if (const auto kept = form().pick("showphoto", {path, kind}))
            setPath(kept->trimmed());
    };
    return *this;
}

Box& Box::document() {
    m_lookUp = [this] {
        QString path = m_editor->text().trimmed();
        if (path.isEmpty())
            path = rt::chooseFile(caption());
        // The path is taken into the box before the document is opened. One that is too long stops
        // here with setPath()'s own message, while one that cannot be opened stays in the box.
        if (!path.isEmpty() && setPath(path) && !os::openDocument(rt::resolvePath(path)))
            rt::warn(rt::tr("無法開啟檔案 ", "Cannot open the file ") + path);
    };
    return *this;
}

bool Box::setPath(const QString& path) {
    // Counted in Big5 places, where a Chinese character takes two: "C:\照片\a.jpg" needs 13, so a
    // text field of 12 refuses it. Fields of other types are not measured.
    if (m_format.type == db::Type::Text && big5::width(path) > m_format.width) {
        rt::warn(pathTooLongText(path, m_format.width));
        return false;
    }
    edited(path);
    return true;
}

Box& Box::onDoubleClick(Action action) {
    m_onDoubleClick = std::move(action);
    return *this;
}

Box& Box::onRightClick(Action action) {
    m_onRightClick = std::move(action);
    return *this;
}

Box& Box::onTyping(Action action) {
    // Connected after the constructor's own handler, and Qt calls handlers in the order of
    // connection. The action thus finds m_typed set, and value() already gives it the new text.
    connect(m_editor, &QLineEdit::textEdited, this, [action = std::move(action)] { guarded(action); });
    return *this;
}

Box& Box::computed(std::function<Value()> compute) {
    m_compute = std::move(compute);
    return locked();
}

Box& Box::with(QWidget& trailing) {
    if (auto* button = dynamic_cast<Button*>(&trailing))
        button->onlyTabStops().compact();
    // The strip ends with the stretch added by the constructor. Inserting in front of it keeps the
    // widgets next to the editor, in the order of the calls.
    strip().insertWidget(strip().count() - 1, &trailing);
    return *this;
}

Box& Box::withLookUpButton(const QString& picture, const QString& tip) {
    // The box takes the focus first, and without it nothing is looked up. The picked value then
    // arrives in the active box and is checked when that is left.
    const auto lookUpHere = [this] {
        if (form().focus(*this))
            lookUp();
    };
    return with(form().button({}, lookUpHere).picture(picture).tip(tip).when([this] { return acceptsInput(); }));
}

// A computed box works its value out at every call. Otherwise typed text counts at once if it
// parses; while it does not, callers get the last stored value and no error.
Value Box::value() const {
    if (m_compute)
        return m_compute();
    return m_typed ? m_format.parse(m_editor->text()).value_or(Control::value()) : Control::value();
}

QString Box::text() const {
    return m_compute ? m_format.display(m_compute()) : m_editor->text();
}

// Unlike typing, this stores the value at once and does not ask the key rule. Text that does not
// parse throws and leaves the box unchanged.
void Box::setText(const QString& text) {
    const auto parsed = m_format.parse(text);
    if (!parsed)
        throw Error(m_format.complaint());
    setValue(*parsed);
}

void Box::lookUp() {
    if (m_onDoubleClick)
        m_onDoubleClick();
    else if (m_lookUp && acceptsInput())
        m_lookUp();
}

bool Box::acceptsInput() const {
    return Control::acceptsInput() && (!m_key.isRecordKey || form().mode() == Mode::Add);
}

void Box::refresh() {
    Control::refresh();
    // value() does not need the stored copy of a computed result, but display() and leave() work
    // from Control::value(). It is stored anew only when it differs.
    if (m_compute)
        if (const Value computed = m_compute(); computed != Control::value())
            setValue(computed);
    showReadOnly(*m_editor, !acceptsInput());
    if (acceptsInput() && form().activeControl() != this)
        m_editor->deselect();
}

QWidget* Box::editor() const {
    return m_editor;
}

void Box::display(const Value& value) {
    m_typed = false;
    m_justPicked = false;
    // Another record leaves most fields as they were, and their text is not laid out again for nothing.
    const QString shown = m_format.display(value);
    // Setting the text also clears the undo history. Equal text is therefore set again while there
    // is a history, or undo could bring back what was typed for another record.
    if (shown != m_editor->text() || m_editor->isUndoAvailable() || m_editor->isRedoAvailable())
        m_editor->setText(shown);
    else
        m_editor->setModified(false);
    m_editor->setCursorPosition(0);
    if (form().activeControl() == this && !m_editor->isReadOnly())
        m_editor->selectAll();
}

// A mouse click that enters the box drops this selection when it places the caret. m_justEntered
// lets the release of the button, in eventFilter(), select the text again.
void Box::enter() {
    Control::enter();
    m_editor->selectAll();
    m_justEntered = true;
}

// Parses, then checks the key, then stores, then asks the base; false at any step means the box is
// not left, and its text is selected for retyping. Text that was not typed goes through the key
// check too, with m_justPicked telling whether it came from the picker.
bool Box::leave() {
    const auto typed = m_typed ? m_format.parse(m_editor->text()) : Control::value();
    if (!typed)
        rt::warn(m_format.complaint());
    if (!typed || !m_key.accepts(form(), typed->text(), m_justPicked)) {
        // Only text that parsed but was refused as a key is blanked. Text that does not parse
        // stays, so that it can be corrected.
        if (typed && refusedKeysAreCleared())
            setValue(m_format.blank());
        m_editor->selectAll();
        return false;
    }
    // Merely passing through a box stores nothing.
    if (m_typed)
        edited(*typed);
    if (!Control::leave())
        return m_editor->selectAll(), false;
    // Shows the start of the text. Where the focus stays, as it does for an access key, typing still replaces it all.
    m_editor->setCursorPosition(m_editor->text().size());
    m_editor->home(true);
    return true;
}

void Box::discard() {
    display(Control::value());
    m_editor->deselect();
}

// Any key ends the just-entered state, so a later click places the caret as usual. The first
// Escape puts the stored value back and clears m_typed; a second one finds nothing typed and is
// passed on.
bool Box::handleKey(QKeyEvent& event) {
    m_justEntered = false;
    if (event.key() == Qt::Key_F2)
        return lookUp(), true;
    // In a dialog Escape belongs to its quit button.
    if (event.key() == Qt::Key_Escape && m_typed && !form().isModalScreen())
        return display(Control::value()), true;
    return false;
}

bool Box::eventFilter(QObject* watched, QEvent* event) {
    if (m_chineseInput)
        followKeyboardLayout(*event);
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        // Clicked into, a 0 would stay behind what is typed and make it ten times as much. A second click edits.
        if (std::exchange(m_justEntered, false) && m_format.type != db::Type::Text && !m_editor->hasSelectedText())
            m_editor->selectAll();
        break;
    case QEvent::MouseButtonDblClick:
        // Without a look-up the double click goes on and selects a word. With one it is swallowed,
        // even where lookUp() does nothing because the box takes no input.
        if (!m_onDoubleClick && !m_lookUp)
            break;
        guarded([this] { lookUp(); });
        return true;
    case QEvent::ContextMenu:
        if (m_onRightClick)
            guarded(m_onRightClick);
        else if (label() || !m_key.canPick())
            showEditPopup(*m_editor, *event);
        // Swallowed in every case, which keeps the editor's built-in menu away. A box without a
        // label that has a picker shows no menu at all unless onRightClick() gave it an action.
        event->accept();
        return true;
    default:
        break;
    }
    return Control::eventFilter(watched, event);
}

MemoBox::MemoBox(FormSet& form, const QString& caption, const db::Column* field)
    : Declared(form, "textget", caption), m_editor(new QPlainTextEdit(this)) {
    m_editor->setObjectName("Edit1");
    m_editor->setFocusPolicy(Qt::TabFocus);
    m_editor->setAcceptDrops(false);
    m_editor->installEventFilter(this);
    // In a Qt scroll area mouse events arrive at the viewport, but focus events at the editor
    // itself, so both are watched.
    m_editor->viewport()->installEventFilter(this);
    strip().addWidget(m_editor, 1);
    if (label()) {
        label()->setAlignment(Qt::AlignRight | Qt::AlignTop);
        label()->setContentsMargins(0, 4, 0, 0);
    }
    if (field)
        bind(*field);
}

// With a line spacing of 17, a frame of 1 and a document margin of 4, three lines need 3 * 17 + 2
// * (1 + 4 + 1) = 63 pixels.
MemoBox& MemoBox::lines(int count) {
    const int margins = 2 * (m_editor->frameWidth() + qCeil(m_editor->document()->documentMargin()) + 1);
    m_editor->setFixedHeight(count * qCeil(QFontMetricsF(m_editor->font()).lineSpacing()) + margins);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return *this;
}

MemoBox& MemoBox::phrases(const QString& group) {
    return phrases({.group = group, .sharedGroup = rt::tr("共用片語", "Common")});
}

MemoBox& MemoBox::phrases(Phrases source) {
    m_phrases = std::move(source);
    return *this;
}

MemoBox& MemoBox::chineseInput() {
    m_chineseInput = true;
    return *this;
}

Value MemoBox::value() const {
    // The document's modified flag does here what m_typed does in Box; display() clears it.
    return m_editor->document()->isModified() ? Value(m_editor->toPlainText()) : Control::value();
}

void MemoBox::refresh() {
    Control::refresh();
    showReadOnly(*m_editor, !acceptsInput());
}

QWidget* MemoBox::editor() const {
    return m_editor;
}

void MemoBox::display(const Value& value) {
    // Equal text is not set again, which would move the caret and the scroll position.
    if (m_editor->toPlainText() != value.text())
        m_editor->setPlainText(value.text());
    m_editor->document()->setModified(false);
}

void MemoBox::enter() {
    Control::enter();
    m_editor->moveCursor(QTextCursor::End);
}

bool MemoBox::leave() {
    const Value typed = value();
    // The text is refused as a whole, not cut. A box without a field has no limit.
    if (field() && !field()->holds(typed)) {
        rt::warn(rt::tr("文字太長,最多可輸入 %1 個半形字(中文字算兩個)", "The text is too long; %1 places fit")
                     .arg(field()->width()));
        return false;
    }
    edited(typed);
    return Control::leave();
}

void MemoBox::discard() {
    display(Control::value());
}

// False means that the key or click was not used, because there are no phrases or no input is
// taken. Closing the picker without a choice still returns true.
bool MemoBox::appendPhrase() {
    if (!m_phrases || !acceptsInput())
        return false;
    const QString typed = m_editor->toPlainText().trimmed();
    if (const auto phrase = choosePhrase(form(), *m_phrases, typed)) {
        // Replaced by an edit of the document, as setPlainText() would reset the modified flag and
        // value() would then miss the phrase. The width is checked later, in leave().
        m_editor->selectAll();
        m_editor->insertPlainText(typed + *phrase);
    }
    return true;
}

bool MemoBox::handleKey(QKeyEvent& event) {
    if (event.key() == Qt::Key_F2)
        return appendPhrase();
    if (event.key() != Qt::Key_Return && event.key() != Qt::Key_Enter)
        return false;
    // Enter passes through a box that is still empty, as it does through every other field.
    if (m_editor->document()->isEmpty())
        return false;
    m_editor->insertPlainText("\n");
    return true;
}

bool MemoBox::eventFilter(QObject* watched, QEvent* event) {
    if (m_chineseInput && watched == m_editor)
        followKeyboardLayout(*event);
    if (event->type() == QEvent::ContextMenu) {
        showEditPopup(*m_editor, *event);
        event->accept();
        return true;
    }
    // Stays false when no phrase can be offered, and the double click then selects a word as
    // usual.
    bool handled = false;
    if (event->type() == QEvent::MouseButtonDblClick && watched == m_editor->viewport())
        guarded([&] { handled = appendPhrase(); });
    return handled;
}

QString pathTooLongText(const QString& path, int width) {
    // The path is added after arg() has run, so a "%1" in a file name stays as it is.
    return rt::tr("檔案路徑太長(最多 %1 個半形字),請將檔案移到路徑較短的資料夾:\n",
                  "The path is longer than %1 places:\n")
               .arg(width) +
           path;
}

} // namespace ui
