/*
 * Holds what the screens have in common: their rights, edit mode, refreshing, control makers and
 * site script. A screen lends its buffers with `use`, makes its controls and lays them out with
 * `form`, in that order, as bound controls look for their buffer and the keyboard order is read
 * from the layout. Buffer signals lead to one postponed refresh, while a change of mode refreshes
 * at once. Moves of the focus are handed to Focus, and `commit` goes on from there into the child
 * windows.
 */
#include "framework/form/formset.h"

#include "framework/form/focus.h"
#include "framework/form/placing.h"
#include "framework/form/popup.h"
#include "runtime/log.h"
#include "runtime/messages.h"
#include "runtime/scripts.h"
#include "runtime/settings.h"
#include "runtime/workstation.h"

#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>

namespace ui {
namespace {

// A place in the rights string counted from 1, as `allows` takes it; hence the - 1 where the
// string is indexed.
constexpr int adjustRight = 7;
constexpr int mostShortcuts = 5;
const QString genericAdjustWindow = "scr_stdadj";

// A screen opened from a cell gets that cell's rights, row 0 being looked up by function number.
// One opened otherwise has ten '1's, less what its opener is denied: without right 7 there, it
// gets "1111110111".
QString rightsOf(const Opening& opening) {
    QString rights(10, u'1');
    if (const auto cell = opening.cell) {
        const auto granted =
            cell->row == 0 ? rt::functionRights(QString::number(cell->column)) : rt::rights(cell->column, cell->row);
        return granted.value_or(rights);
    }
    // Otherwise the right to print would lead, through the print window, to the script editor.
    if (opening.opener && !opening.opener->allows(adjustRight))
        rights[adjustRight - 1] = u'0';
    return rights;
}

// Declared ahead because the two overloads call each other: a widget leads to its layout, and a
// layout to the widgets in it.
void collect(const QWidget& widget, std::vector<Control*>& found);

void collect(const QLayout& layout, std::vector<Control*>& found) {
    for (int i = 0; i < layout.count(); ++i) {
        QLayoutItem& item = *layout.itemAt(i);
        if (item.layout())
            collect(*item.layout(), found);
        if (!item.widget())
            continue;
        // The control goes in before whatever lies inside it, so a container precedes its contents
        // in the keyboard order.
        if (auto* control = qobject_cast<Control*>(item.widget()))
            found.push_back(control);
        collect(*item.widget(), found);
    }
}

void collect(const QWidget& widget, std::vector<Control*>& found) {
    // Tab widgets and scroll areas keep their contents outside `layout()`, so each needs its own
    // way in. Going through all pages by index also finds the controls of those not in front.
    if (const auto* pages = qobject_cast<const QTabWidget*>(&widget)) {
        for (int page = 0; page < pages->count(); ++page)
            collect(*pages->widget(page), found);
    } else if (const auto* area = qobject_cast<const QScrollArea*>(&widget); area && area->widget()) {
        collect(*area->widget(), found);
    } else if (widget.layout()) {
        collect(*widget.layout(), found);
    }
}

/// The site script as it reads now: empty when there is none, and the reason when it cannot be read.
QString siteScriptText(const QString& script) {
    const std::optional<QString> found = rt::findFile(script);
    try {
        return found ? rt::textOfScript(*found, script) : QString();
    } catch (const Error& error) {
        // The reason stands in for the text, so that a script which becomes unreadable, or
        // readable again, compares as changed.
        return error.message();
    }
}

} // namespace

// Catches what derives from std::exception; anything else still passes through to the caller.
bool guarded(const Action& action) {
    try {
        action();
        return true;
    } catch (const std::exception& error) {
        rt::warn(QString::fromUtf8(error.what()));
        return false;
    }
}

FormSet::FormSet(const Opening& opening, const QString& caption, Mode mode)
    : m_opening(opening), m_opener(opening.opener), m_mode(mode), m_rights(rightsOf(opening)),
      m_openerHelpTopic(m_opener ? m_opener->helpTopic() : QString()), m_focus(std::make_unique<Focus>(*this)) {
    setObjectName("Form1");
    setWindowTitle(caption);
    setFocusPolicy(Qt::TabFocus);

    // The names are looked up when the key is pressed, since no control exists yet while this
    // constructor runs. A screen that binds one of these keys later replaces the entry.
    const std::pair<int, const char*> targets[] = {
        {Qt::Key_F5, "fgetkey1"}, {Qt::Key_F6, "xbrowse1"}, {Qt::Key_F7, "getkey1"}};
    for (const auto& [key, target] : targets)
        onKey(key, [this, target = target] {
            if (auto* control = findChild<Control*>(target))
                focus(*control);
        });
    onKey(Qt::Key_F1, [this] {
        if (isRegistered("helpzq"))
            open("helpzq", {helpTopic()});
    });
}

QString FormSet::helpTopic() const {
    if (!m_helpTopic.isEmpty())
        return m_helpTopic;
    // The opener's topic was itself found by this method, so a topic is handed down through a
    // whole chain of windows.
    if (QString own = ownHelpChapterOf(name()); !own.isEmpty())
        return own;
    // A query, a picker or a dialog is told of where the screen that opens it is.
    return m_openerHelpTopic.isEmpty() ? helpChapterOf(name()) : m_openerHelpTopic;
}

FormSet::~FormSet() {
    forget();
    // A child window works on buffers that the derived screen has just destroyed; it must not outlive them.
    qDeleteAll(findChildren<FormSet*>(Qt::FindDirectChildrenOnly));
}

db::Database& FormSet::database() const {
    return rt::database();
}

void FormSet::setMode(Mode mode) {
    const bool wasEditing = isEditing();
    m_mode = mode;
    // Focus stays where it is between two modes that do not edit, such as Browse and Delete. A
    // switch into or out of editing, or from Add to Edit, drops unfinished typing before anyone
    // hears of the new mode.
    const bool keepsFocus = !wasEditing && !isEditing();
    if (!keepsFocus)
        m_focus->reset();
    emit modeChanged();
    refresh();
    // Reached when editing ends, as from Edit to Browse. On the way into Add or Edit this method
    // sets no focus.
    if (!keepsFocus && !isEditing() && isVisible())
        focusFirst();
}

void FormSet::refresh() {
    // Cleared first, so that a postponed refresh still waiting finds nothing left to do.
    m_refreshDue = false;
    if (m_released)
        return;
    // Looking for them through the whole tree of widgets costs more than refreshing them, so the list is kept until
    // a control is made or destroyed anywhere.
    if (std::exchange(m_ownControlsOf, Control::s_generation) != Control::s_generation) {
        m_ownControls.clear();
        // The search also descends into child windows, whose controls belong to another form and
        // are refreshed by it.
        for (Control* control : findChildren<Control*>())
            if (&control->form() == this)
                m_ownControls.push_back(control);
    }
    // Runs over a copy, because a control's refresh may lead back here and rebuild the list during
    // the loop.
    for (Control* control : std::vector(m_ownControls))
        control->refresh();
    emit refreshed();
}

// Gathers a burst of buffer signals into one refresh: the first sets the flag and starts the
// timer, and the rest return until the event loop has come round.
void FormSet::refreshSoon() {
    if (std::exchange(m_refreshDue, true))
        return;
    QTimer::singleShot(0, this, [this] {
        // During an open transaction the refresh is dropped, not put off; the next signal or a
        // direct `refresh` shows the new state.
        if (m_refreshDue && !rt::transactionIsOpen())
            guarded([this] { refresh(); });
        // Cleared even when the refresh was skipped or failed, or later requests would be ignored.
        // It also drops requests that the refresh itself raised, so that it cannot keep itself
        // going.
        m_refreshDue = false;
    });
}

bool FormSet::allows(int right) const {
    // Only a '0' denies: with "1111110111", right 7 is refused, and a place beyond the end of a
    // shorter string is allowed.
    return !rt::setting::rightsControl.is('1') || m_rights.trimmed().mid(right - 1, 1) != "0";
}

void FormSet::follow(db::Buffer& buffer) {
    m_buffers.emplace_back(&buffer);
    connect(&buffer, &db::Buffer::reshaped, this, &FormSet::refreshSoon);
    connect(&buffer, &db::Buffer::rowChanged, this, &FormSet::refreshSoon);
    connect(&buffer, &db::Buffer::currentChanged, this, &FormSet::refreshSoon);
}

db::Buffer* FormSet::bufferOf(const db::Table& table) const {
    // Tables are compared by address, and the first buffer lent for a table wins. A buffer
    // destroyed since then is null here and passed over.
    const auto found =
        std::ranges::find_if(m_buffers, [&](const auto& buffer) { return buffer && &buffer->table() == &table; });
    return found == m_buffers.end() ? nullptr : found->data();
}

QString FormSet::nextName(const QString& kind) {
    // Counts from 1 for each kind, so the first "slabel" is "slabel1". Making controls in another
    // order changes their numbers, and with them what a lookup by name finds.
    return kind + QString::number(++m_counts[kind]);
}

Box& FormSet::getkey(const QString& caption, const db::Column& field) {
    return *new Box(*this, caption.isEmpty() ? "stextbox" : "getkey", caption, field);
}

Box& FormSet::getkey(const QString& caption, const Format& format) {
    return *new Box(*this, caption.isEmpty() ? "stextbox" : "getkey", caption, format);
}

Box& FormSet::fgetkey(const QString& caption, const db::Column& field) {
    return *new Box(*this, caption.isEmpty() ? "bgetkey" : "fgetkey", caption, field);
}

Box& FormSet::shown(const QString& caption, const db::Column& field) {
    return (new Box(*this, "shown", caption, field))->locked();
}

Box& FormSet::shown(const QString& caption, const Format& format, std::function<Value()> compute) {
    return (new Box(*this, "shown", caption, format))->computed(std::move(compute));
}

Box& FormSet::shownName(const QString& caption, Box& code, const db::Column& name) {
    Box& box = (new Box(*this, "shown", caption, Format::of(name)))->locked();
    const auto lookUp = [this, &box, &code, &name] {
        const db::Column* key = code.keyRule().key;
        // The key rule is read at each lookup, so it may be set after this box is made. Without a
        // rule, a code or a matching row, the name is blank.
        const auto row = key && !code.value().isBlank() ? database().find(*key, code.value()) : std::nullopt;
        box.setValue(row ? row->value(name) : name.blank());
    };
    // An exception must not pass through a signal; the next action of the user meets the failure again and says so.
    connect(&code, &Control::valueChanged, &box, [lookUp, &box, &name] {
        try {
            lookUp();
        } catch (const db::Failure&) {
            box.setValue(name.blank());
        }
    });
    // The first lookup runs outside the try, so a database failure here reaches whoever is
    // building the screen.
    lookUp();
    return box;
}

MemoBox& FormSet::textget(const QString& caption) {
    return *new MemoBox(*this, caption, nullptr);
}

MemoBox& FormSet::textget(const QString& caption, const db::Column& field) {
    return *new MemoBox(*this, caption, &field);
}

CheckBox& FormSet::chkbox(const QString& text) {
    return *new CheckBox(*this, text, nullptr);
}

CheckBox& FormSet::chkbox(const QString& text, const db::Column& field) {
    return *new CheckBox(*this, text, &field);
}

Options& FormSet::opkey(const QString& caption, const QStringList& options) {
    return *new Options(*this, caption, nullptr, options);
}

Options& FormSet::opkey(const QString& caption, const db::Column& field, const QStringList& options) {
    return *new Options(*this, caption, &field, options);
}

Combo& FormSet::combo(const QString& caption, const QStringList& items) {
    return *new Combo(*this, caption, nullptr, items);
}

Combo& FormSet::combo(const QString& caption, const db::Column& field, const QStringList& items) {
    return *new Combo(*this, caption, &field, items);
}

Spin& FormSet::spin(const QString& caption, int lowest, int highest) {
    return *new Spin(*this, caption, lowest, highest);
}

Button& FormSet::button(const QString& caption, Action action) {
    return *new Button(*this, caption, std::move(action));
}

Button& FormSet::sureButton(Action action) {
    return button(rt::tr("確定", "OK"), std::move(action)).picture("zqsure.bmp").named("surebtn").key(Qt::Key_F3);
}

Button& FormSet::quitButton() {
    return button(rt::tr("離開&C", "Quit&C"), [this] { release(); })
        .picture("zqquit.bmp")
        .named("quitbtn")
        .abandonsInput()
        .key(Qt::Key_Escape);
}

Button& FormSet::closeButton() {
    return button(rt::tr("關閉&C", "Close&C"), [this] { release(); })
        .picture("zqclose2.bmp")
        .named("closebtn")
        .key(Qt::Key_Escape);
}

Label& FormSet::slabel(const QString& text) {
    auto* label = new Label(text, this);
    label->setObjectName(nextName("slabel"));
    return *label;
}

void FormSet::form(const Items& items) {
    // The cast relies on `column` making a box layout. Call `form` once: Qt refuses a second
    // layout on the same widget.
    auto* frame = static_cast<QBoxLayout*>(column(items).layout);
    frame->setContentsMargins(10, 8, 10, 8);
    frame->addStretch(0); // takes the room that no grid or memo wants
    setLayout(frame);
}

std::vector<Control*> FormSet::controls() const {
    std::vector<Control*> found;
    // Follows the layout, not the order of creation, so a control that was never laid out is
    // missing, and before `form` the list is empty.
    collect(*this, found);
    return found;
}

bool FormSet::focus(Control& control) {
    // The page must be in front before its control can be entered. `commit` stands last in the
    // condition, so that leave rules run only when a page really has to turn; if they refuse, it
    // stays.
    for (QTabWidget* pages : findChildren<QTabWidget*>())
        for (int page = 0; page < pages->count(); ++page)
            if (page != pages->currentIndex() && pages->widget(page)->isAncestorOf(&control) &&
                control.acceptsInput() && commit())
                pages->setCurrentIndex(page);
    return m_focus->moveTo(control);
}

void FormSet::focusFirst() {
    m_focus->moveToFirst();
}

void FormSet::focusOnward(int direction) {
    m_focus->abandon();
    m_focus->step(direction);
}

bool FormSet::commit() {
    return m_focus->commit() && commitChildren();
}

bool FormSet::commitChildren() {
    // A child that is gone or released has nothing left to refuse. The others commit their own
    // children in turn, and the first refusal ends the round.
    const auto commits = [](const QPointer<FormSet>& child) { return !child || child->m_released || child->commit(); };
    return std::ranges::all_of(m_children, commits);
}

void FormSet::abandonInput() {
    m_focus->abandon();
}

Control* FormSet::activeControl() const {
    return m_focus->active();
}

void FormSet::onKey(int key, Action action) {
    m_focus->bind(key, std::move(action));
}

void FormSet::focusOnKey(int key, Control& control) {
    onKey(key, [this, &control] { focus(control); });
}

bool FormSet::focusNextPrevChild(bool) {
    // Tab is dealt with by Focus. Qt asks only when the focused editor is hidden or disabled; the keys then come here.
    setFocus();
    return true;
}

QString FormSet::adjustName() const {
    return m_adjustName.isEmpty() ? "Scr_" + name() : m_adjustName;
}

Opening FormSet::child(const QString& name, db::Arguments arguments) {
    // Naming this screen as opener is what passes on its help topic and a denied right to adjust.
    return {.name = name, .opener = this, .arguments = std::move(arguments)};
}

std::optional<QString> FormSet::pick(const QString& name, db::Arguments arguments) {
    return ui::create(child(name, std::move(arguments)))->exec();
}

FormSet* FormSet::open(const QString& name, db::Arguments arguments) {
    return ui::open(child(name, std::move(arguments)));
}

bool FormSet::canAdjust() const {
    return isRegistered(adjustName()) || isRegistered(genericAdjustWindow);
}

void FormSet::adjust() {
    // A screen's own adjustment window knows its script, while the generic one has to be told it.
    // Ask `canAdjust` first, as the generic window is opened here without a check.
    if (isRegistered(adjustName()))
        open(adjustName(), {name()});
    else
        open(genericAdjustWindow, {name(), "Scr_" + name()});
}

void FormSet::log(const QString& document, const QString& action, const QString& mark, const QString& note) const {
    using Storage = rt::LogEntry::Storage;
    rt::insertlog({.caption = windowTitle(),
                   .document = document,
                   .action = action,
                   .mark = mark,
                   .note = note,
                   .storage = m_logsOnServer ? Storage::Server : Storage::ByEdition});
}

bool FormSet::siteScriptChanged() const {
    // A bare screen runs no site script, so there is no earlier text to compare with.
    return !m_bare && siteScriptText(rt::scriptPath(adjustName())) != m_siteScript;
}

void FormSet::runSiteScript() {
    const QString script = rt::scriptPath(adjustName());
    // Kept before the script runs, and also when there is none, so that one added later is
    // noticed.
    m_siteScript = siteScriptText(script);
    const std::optional<QString> found = rt::findFile(script);
    if (!found)
        return;
    const Placing placing(*this);
    try {
        rt::runFoundScript(script, *found, {{"ooKey", this}});
    } catch (const Error& error) {
        // A faulty script is reported and the screen goes on, with whatever the script had done up
        // to the error.
        rt::warn(rt::tr("調整程式%1有誤,請修正", "Adjustment program %1 errors,please modify").arg(script) + "\n" +
                 error.message());
    }
}

void FormSet::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    addEditEntries(menu, focusWidget());
    for (int i = 0; i < std::min<int>(m_shortcuts.size(), mostShortcuts); ++i) {
        const QString& entry = m_shortcuts[i];
        // The first empty entry ends the menu; those behind it are not shown.
        if (entry.isEmpty())
            break;
        if (i == 0)
            menu.addSeparator();
        // Splits at the first @ alone, so a command may contain more: "Mail@send a@b" shows Mail
        // and runs "send a@b".
        menu.addAction(entry.section(u'@', 0, 0), [this, command = entry.section(u'@', 1).trimmed()] {
            guarded([&] { rt::runCommand(command, {{"ooKey", this}}); });
        });
    }
    menu.exec(event->globalPos());
}

} // namespace ui
