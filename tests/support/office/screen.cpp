/*
 * Turns a test's words about a screen into mouse, key and input method events. A Screen keeps only
 * a guarded pointer to the form and the number of the chosen grid; controls, columns and rows are
 * looked up anew on each call, since any step may rebuild them. A usual step finds its widget,
 * turns to the tab page that holds it, sends the events and lets settle() work off what they set
 * going. A step that cannot be taken ends in fail(), which throws.
 */
#include "support/office/office.h"

#include "framework/controls/button.h"
#include "framework/grid/grid.h"
#include "framework/grid/showgrid.h"
#include "framework/grid/table.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest/qtestkeyboard.h>
#include <QtTest/qtestmouse.h>

#include <ranges>

namespace test {
namespace {

/// Ends the test: nothing that follows a step that could not be taken means anything.
[[noreturn]] void fail(const QString& what) {
    // An exception also gets out of functions that must return a reference, which ASSERT macros
    // cannot do. Inside a modal window Office::serve() catches it.
    throw std::runtime_error(what.toStdString());
}

/// Without any blank; most captions have none, and a screen's controls are compared with every caption asked for.
QString squeezed(const QString& caption) {
    if (std::ranges::none_of(caption, [](QChar character) { return character.isSpace(); }))
        return caption;
    // simplified() comes first because it turns tabs and line breaks into plain blanks, which
    // remove() then takes out.
    return caption.simplified().remove(u' ');
}

bool sameCaption(const QString& a, const QString& b) {
    // An empty caption matches nothing, not even another empty one, so unnamed controls are never
    // found by accident.
    return !a.isEmpty() && squeezed(a) == squeezed(b);
}

void settle() {
    QCoreApplication::processEvents();
    // processEvents() leaves objects given to deleteLater() alone; without this the next lookup
    // could still find widgets that are on their way out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QWidget* surfaceOf(QWidget* widget) {
    auto* area = qobject_cast<QAbstractScrollArea*>(widget);
    // A scroll area gets its mouse events on the viewport, which covers its middle.
    return area ? area->viewport() : widget;
}

void clickOn(QWidget* widget, QPoint at, Qt::MouseButton button, bool twice) {
    // The first click may close the window and delete the widget; the later events are then left
    // out.
    const QPointer<QWidget> alive = widget;
    QTest::mouseClick(widget, button, {}, at);
    // The second click meets whatever the first has put under the mouse.
    if (alive && widget->childAt(at) && (twice || button == Qt::RightButton)) {
        QWidget* above = widget->childAt(at);
        // Events carry positions relative to their receiver: (50, 20) in a widget is (10, 10) in a
        // child that stands at (40, 10). This must be worked out before `widget` changes.
        at = above->mapFrom(widget, at);
        widget = above;
    }
    if (alive && twice)
        QTest::mouseDClick(widget, button, {}, at);
    if (alive && button == Qt::RightButton) {
        // QTest sends just the press and the release; the menu event, which the platform would
        // otherwise add, has to be sent by hand.
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
        QApplication::sendEvent(widget, &menu);
    }
    settle();
}

void clickOn(QWidget& widget, Qt::MouseButton button = Qt::LeftButton, bool twice = false) {
    QWidget* surface = surfaceOf(&widget);
    // Check boxes and radio buttons react on their mark and text only, so the centre of a wide one
    // may miss. The click goes near the left edge instead: at height 20, to (7, 10).
    const bool isTick = qobject_cast<QCheckBox*>(surface) || qobject_cast<QRadioButton*>(surface);
    clickOn(surface, isTick ? QPoint(7, surface->height() / 2) : surface->rect().center(), button, twice);
}

} // namespace

ui::FormSet& Screen::form() const {
    if (!m_form)
        fail("The window is closed");
    return *m_form;
}

ui::Control* Screen::find(const QString& caption) const {
    const QString wanted = squeezed(caption);
    const std::vector<ui::Control*> controls = form().controls();
    std::vector<ui::Control*> matches;
    // Matches are gathered by caption, then object name, tool tip and label, and this order
    // decides between equals.
    for (const auto& names : std::initializer_list<std::function<QString(ui::Control*)>>{
             &ui::Control::caption, &ui::Control::objectName, &ui::Control::toolTip,
             [](ui::Control* control) { return control->label() ? control->label()->text() : QString(); }})
        std::ranges::copy_if(controls, std::back_inserter(matches), [&](ui::Control* control) {
            const QString name = names(control);
            return !name.isEmpty() && squeezed(name) == wanted;
        });
    // A visible match wins over an earlier hidden one, so a tool tip in sight beats a caption on a
    // page behind. With none visible the first match is returned all the same, for reveal() to
    // turn to its page; with no match at all, null.
    const auto shown = std::ranges::find_if(matches, [&](ui::Control* match) { return match->isVisibleTo(m_form); });
    return shown != matches.end() ? *shown : matches.empty() ? nullptr : matches.front();
}

ui::Control& Screen::control(const QString& caption) const {
    settle();
    ui::Control* found = find(caption);
    if (!found)
        fail(form().name() + " has no control " + caption);
    return *found;
}

// The pages that hold the widget are found on its way up, and turned to from the outermost in.
QWidget& Screen::reveal(QWidget& widget) const {
    std::vector<std::pair<QTabWidget*, int>> turns;
    for (QWidget* page = &widget; page && page != m_form; page = page->parentWidget()) {
        // QTabWidget keeps its pages in an inner stack, so the tab widget is two steps above a
        // page.
        QWidget* stack = page->parentWidget();
        auto* pages = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
        if (const int index = pages ? pages->indexOf(page) : -1; index >= 0)
            turns.emplace_back(pages, index);
    }
    // An inner tab bar can be clicked only once its outer page shows. The way up collects the
    // inner turn first, hence the reverse.
    for (const auto& [pages, page] : std::views::reverse(turns))
        if (page != pages->currentIndex())
            clickOn(pages->tabBar(), pages->tabBar()->tabRect(page).center(), Qt::LeftButton, false);
    if (!widget.isVisibleTo(m_form))
        fail(form().name() + ": " + widget.parentWidget()->objectName() + " is hidden");
    return widget;
}

Screen& Screen::press(const QString& caption) {
    settle();
    // Goes from the narrow search to the wide one: a control found by any of its names, if its
    // editor is a button, then framework buttons by caption, then plain Qt buttons, then tabs.
    if (ui::Control* found = find(caption); found && qobject_cast<QAbstractButton*>(found->editor()))
        return press(*found);
    // A box may have the caption of a button beside it, as 留言 has in the message window.
    for (ui::Control* control : form().controls())
        if (dynamic_cast<ui::Button*>(control) && sameCaption(control->caption(), caption))
            return press(*control);
    for (QAbstractButton* button : form().findChildren<QAbstractButton*>())
        if (sameCaption(button->text(), caption))
            return clickOn(reveal(*button)), *this;
    for (QTabBar* tabs : form().findChildren<QTabBar*>())
        for (int page = 0; page < tabs->count(); ++page)
            if (sameCaption(tabs->tabText(page), caption))
                return clickOn(tabs, tabs->tabRect(page).center(), Qt::LeftButton, false), *this;
    fail(form().name() + " has no button " + caption);
}

Screen& Screen::press(ui::Control& button) {
    // Qt drops clicks on a disabled button silently, so without this check the step would seem to
    // have worked.
    if (!reveal(*button.editor()).isEnabled())
        fail(form().name() + ": the button " + button.caption() + " is off");
    return clickOn(*button.editor()), *this;
}

Screen& Screen::choose(const QString& caption, const QString& item) {
    auto* box = qobject_cast<QComboBox*>(&reveal(*control(caption).editor()));
    // The item is looked up before the box gets the focus, so an unknown one fails here and never
    // becomes row -1 below.
    if (!box || box->findText(item) < 0 || !form().focus(control(caption)))
        fail(caption + " does not offer " + item);
    key(Qt::Key_F2);
    QAbstractItemView* list = box->view();
    // Moving the list's current row does not choose it yet; the Return sent to the list does.
    list->setCurrentIndex(list->model()->index(box->findText(item), 0));
    QTest::keyClick(list, Qt::Key_Return);
    return settle(), *this;
}

Screen& Screen::click(const QString& caption) {
    return clickOn(reveal(*control(caption).editor())), *this;
}

Screen& Screen::doubleClick(const QString& caption) {
    return clickOn(reveal(*control(caption).editor()), Qt::LeftButton, true), *this;
}

Screen& Screen::rightClick(const QString& caption) {
    return clickOn(reveal(*control(caption).editor()), Qt::RightButton), *this;
}

Screen& Screen::type(const QString& caption, const QString& text) {
    // If another control kept the focus, the keys below would overwrite that one's text.
    if (click(caption).form().activeControl() != &control(caption))
        fail(form().name() + ": " + caption + " cannot be entered");
    // Delete has a key of its own so that an empty `text` clears the box.
    return key(Qt::Key_A, Qt::ControlModifier).key(Qt::Key_Delete).type(text).key(Qt::Key_Tab);
}

QWidget* Screen::focusWidget() const {
    // Asks the form, not the application, so it works even when the window is not the active one.
    // With no focus inside, keys go to the form itself.
    return form().focusWidget() ? form().focusWidget() : &form();
}

Screen& Screen::type(const QString& text) {
    // Goes by whole code points, so a character made of two UTF-16 units arrives as one. "甲1\n"
    // becomes an input method event, the key 1 and Return. The focus is asked for again each time,
    // since a key may have moved it.
    for (const char32_t character : text.toUcs4()) {
        if (character == U'\n' || character == U'\t') {
            key(character == U'\n' ? Qt::Key_Return : Qt::Key_Tab);
        } else if (character < 0x80) {
            QTest::keyClick(focusWidget(), static_cast<char>(character));
        } else {
            QInputMethodEvent composed;
            composed.setCommitString(QString::fromUcs4(&character, 1));
            QApplication::sendEvent(focusWidget(), &composed);
        }
    }
    return settle(), *this;
}

Screen& Screen::key(int key, Qt::KeyboardModifiers modifiers) {
    if (key == Qt::Key_Menu) {
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, {1, 1}, focusWidget()->mapToGlobal(QPoint(1, 1)),
                               modifiers);
        QApplication::sendEvent(focusWidget(), &menu);
    } else {
        QTest::keyClick(focusWidget(), static_cast<Qt::Key>(key), modifiers);
    }
    return settle(), *this;
}

Screen& Screen::grid(int index) {
    m_grid = index;
    return *this;
}

QTableView& Screen::table() const {
    settle();
    int seen = 0;
    // The count rises only for controls that hold a table, hidden ones included. After grid(1) the
    // first table compares 0 with 1 and is passed over, and the second matches.
    for (const ui::Control* control : form().controls())
        if (auto* view = control->findChild<QTableView*>(); view && seen++ == m_grid)
            return *view;
    fail(form().name() + " has no such grid");
}

QStringList Screen::headers() const {
    const QAbstractItemModel& model = *table().model();
    QStringList all;
    // Read from the model, so positions here are model columns, as indexOf() needs, whatever the
    // view hides or has moved.
    for (int column = 0; column < model.columnCount(); ++column)
        all.append(model.headerData(column, Qt::Horizontal).toString());
    return all;
}

int Screen::columnOf(const QString& header) const {
    const QStringList all = headers();
    const auto found = std::ranges::find_if(all, [&](const QString& shown) { return sameCaption(shown, header); });
    if (found == all.end())
        fail(form().name() + " has no column " + header);
    return static_cast<int>(found - all.begin());
}

QModelIndex Screen::indexOf(int row, const QString& header) const {
    const QModelIndex index = table().model()->index(row, columnOf(header));
    if (!index.isValid())
        fail(QString("%1 has no row %2").arg(form().name()).arg(row));
    return index;
}

Screen& Screen::mouseOnCell(int row, const QString& header, Qt::MouseButton button, bool twice) {
    QTableView& view = table();
    reveal(view);
    view.scrollTo(indexOf(row, header));
    // The index is made afresh after scrolling, as a model index is not meant to be kept while
    // events run. visualRect() is in viewport coordinates and lies within sight only after
    // scrollTo().
    clickOn(view.viewport(), view.visualRect(indexOf(row, header)).center(), button, twice);
    return *this;
}

Screen& Screen::clickCell(int row, const QString& header) {
    return mouseOnCell(row, header, Qt::LeftButton, false);
}

Screen& Screen::doubleClickCell(int row, const QString& header) {
    return mouseOnCell(row, header, Qt::LeftButton, true);
}

Screen& Screen::rightClickCell(int row, const QString& header) {
    return mouseOnCell(row, header, Qt::RightButton, false);
}

Screen& Screen::rightClickHeader(const QString& header) {
    QTableView& view = table();
    reveal(view);
    QHeaderView& headers = *view.horizontalHeader();
    const int column = columnOf(header);
    // The middle of the section, with sideways scrolling already counted in: position 120 and
    // width 80 give 160.
    const QPoint at(headers.sectionViewportPosition(column) + headers.sectionSize(column) / 2, headers.height() / 2);
    clickOn(headers.viewport(), at, Qt::RightButton, false);
    return *this;
}

Screen& Screen::typeCell(int row, const QString& header, const QString& text) {
    clickCell(row, header);
    // The click may not have moved the current cell, or the cell may have no text editor; typing
    // would then land elsewhere.
    if (table().currentIndex() != indexOf(row, header) || !qobject_cast<QLineEdit*>(focusWidget()))
        fail(form().name() + ": the cell " + header + " cannot be typed in");
    key(Qt::Key_A, Qt::ControlModifier).key(Qt::Key_Delete).type(text);
    form().commit(); // and not Tab, which in the last cell of all would add a line
    return settle(), *this;
}

Screen& Screen::addLine(const std::vector<std::pair<QString, QString>>& cells) {
    auto* grid = dynamic_cast<ui::Grid*>(reveal(table()).parentWidget());
    // Must be read before the focus call below, which may itself give an empty grid its first
    // line.
    const bool wasEmpty = rowCount() == 0;
    if (!grid || !form().focus(*grid))
        fail(form().name() + ": the grid cannot be entered");
    // Three lines, or none even after entering: the keys ask for a new one. None before and one
    // after entering: that line is used as it is.
    if (!wasEmpty || rowCount() == 0)
        key(Qt::Key_End, Qt::ControlModifier).key(Qt::Key_Down);
    const int row = rowCount() - 1;
    for (const auto& [header, text] : cells)
        typeCell(row, header, text);
    return *this;
}

QString Screen::text(const QString& caption) const {
    return control(caption).text();
}

QString Screen::cell(int row, const QString& header) const {
    const QModelIndex index = indexOf(row, header);
    const QVariant tick = index.data(Qt::CheckStateRole);
    // Tick cells read as "1" or "0", a partly checked one as "0"; other cells give their display
    // text.
    return tick.isValid() ? (tick == Qt::Checked ? "1" : "0") : index.data().toString();
}

QStringList Screen::column(const QString& header) const {
    QStringList texts;
    for (int row = 0; row < rowCount(); ++row)
        texts.append(cell(row, header));
    return texts;
}

int Screen::rowCount() const {
    return table().model()->rowCount();
}

QString Screen::focused() const {
    const ui::Control* active = form().activeControl();
    if (const auto* grid = dynamic_cast<const ui::Grid*>(active))
        return grid->cells()[grid->currentColumn()].header();
    // A list without a current cell falls through to its caption.
    if (const auto* list = dynamic_cast<const ui::ShowGrid*>(active); list && list->view().currentIndex().isValid())
        return list->cells()[list->view().currentIndex().column()].header();
    return active ? active->caption() : QString();
}

bool Screen::shows(const QString& caption) const {
    settle();
    const ui::Control* found = find(caption);
    // isHidden() tells only whether the control itself was hidden, so one on a tab page that is
    // not turned to still counts as shown. A missing control gives false here, while allows()
    // fails the test.
    return found && !found->isHidden();
}

bool Screen::allows(const QString& caption) const {
    const ui::Control& found = control(caption);
    return !found.isHidden() && found.isEnabled() && found.acceptsInput();
}

void Screen::photograph(const QString& path) const {
    settle();
    // save() picks the format from the file's suffix, so an unknown suffix fails just as an
    // unwritable path does.
    if (!form().grab().save(path))
        fail("Cannot write " + path);
}

} // namespace test
