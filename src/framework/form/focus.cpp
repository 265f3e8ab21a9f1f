#include "framework/form/focus.h"

#include "framework/form/formset.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>

namespace ui {
namespace {

/// The nearest one at or above `widget` within its window.
template <class Wanted>
Wanted* enclosing(QWidget* widget) {
    for (; widget; widget = widget->isWindow() ? nullptr : widget->parentWidget())
        if (auto* found = qobject_cast<Wanted*>(widget))
            return found;
    return nullptr;
}

bool isButton(const Control* control) {
    return dynamic_cast<const Button*>(control) != nullptr;
}

/// Zhuyin takes the digit keys for its own signs, and not every input method heeds the hints of a number or date box.
bool declinesComposition(const QWidget& editor, QInputMethodQueryEvent& query) {
    if (!(query.queries() & Qt::ImEnabled) || !(editor.inputMethodHints() & (Qt::ImhLatinOnly | Qt::ImhDigitsOnly)))
        return false;
    query.setValue(Qt::ImEnabled, false);
    return true;
}

} // namespace

/// Sees the input of the whole application, and hands what concerns a form set to its Focus.
class Focus::Filter : public QObject {
public:
    static void install() {
        static QPointer<Filter> filter;
        if (!filter) {
            filter = new Filter;
            filter->setParent(qApp);
        }
        qApp->installEventFilter(filter); // again, to come before the filter of the child windows' area
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::InputMethodQuery && watched->isWidgetType())
            return declinesComposition(static_cast<QWidget&>(*watched), static_cast<QInputMethodQueryEvent&>(*event));
        const bool isMouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
        if (!watched->isWidgetType() ||
            !(isMouse || type == QEvent::KeyPress || type == QEvent::ShortcutOverride || type == QEvent::InputMethod ||
              type == QEvent::Wheel || type == QEvent::ContextMenu))
            return false;
        auto& target = static_cast<QWidget&>(*watched);
        if (takesAside(*event))
            return true;
        FormSet* form = enclosing<FormSet>(&target);
        if (!form && type == QEvent::KeyPress)
            return openHelp(enclosing<FormSet>(target.window()->parentWidget()), static_cast<const QKeyEvent&>(*event));
        // The screen that lies under every other takes no keys of the forms but F1.
        if (form && form->m_placement == Placement::Backdrop)
            return type == QEvent::KeyPress && openHelp(form, static_cast<const QKeyEvent&>(*event));
        if (!form)
            return false;
        bool handled = true;
        guarded([&] { handled = dispatch(*form->m_focus, target, *event); });
        return handled;
    }

private:
    /// The key of the windows aside works wherever the keyboard is, over the main screen too.
    static bool takesAside(QEvent& event) {
        if (event.type() != QEvent::KeyPress && event.type() != QEvent::ShortcutOverride)
            return false;
        auto& key = static_cast<QKeyEvent&>(event);
        if (key.keyCombination() != asideWindowKey)
            return false;
        if (event.type() == QEvent::ShortcutOverride)
            return event.accept(), true;
        if (!key.isAutoRepeat())
            guarded([] { goAside(); });
        return true;
    }

    /// F1 shows the chapter of `form`: that of the screen a window of the program's own that is no form set (as the
    /// layout designer is) was opened from, or that of the main screen.
    static bool openHelp(FormSet* form, const QKeyEvent& key) {
        if (key.key() != Qt::Key_F1 || key.modifiers() != Qt::NoModifier || key.isAutoRepeat())
            return false;
        if (!form || !isRegistered("helpzq"))
            return false;
        guarded([&] { form->open("helpzq", {form->helpTopic()}); });
        return true;
    }

    static bool dispatch(Focus& focus, QWidget& target, QEvent& event) {
        // What is being typed in a child window belongs to the row that this press may be about to leave.
        const bool isPress = event.type() == QEvent::KeyPress || event.type() == QEvent::MouseButtonPress;
        if (isPress && !focus.m_form.commitChildren())
            return true;
        switch (event.type()) {
        case QEvent::ShortcutOverride: {
            // Claims our keys from the menu bar and the child windows' own shortcuts.
            const auto& key = static_cast<QKeyEvent&>(event);
            const bool ours = focus.pressAccessKey(key, false) || focus.m_keys.contains(key.key());
            if (ours)
                event.accept();
            return ours;
        }
        case QEvent::KeyPress:
            return focus.keyPressed(static_cast<QKeyEvent&>(event));
        case QEvent::InputMethod:
            focus.m_committed = false;
            return false;
        case QEvent::ContextMenu:
            return focus.menuAsked(target);
        case QEvent::Wheel: // a turn of the wheel in passing must not change a choice
            return dynamic_cast<Combo*>(enclosing<Control>(&target)) ||
                   dynamic_cast<Spin*>(enclosing<Control>(&target));
        default:
            return focus.mousePressed(target, static_cast<QMouseEvent&>(event));
        }
    }
};

Focus::Focus(FormSet& form) : m_form(form) {
    Filter::install();
}

bool Focus::moveTo(Control& control) {
    if (m_leaving) {
        m_redirect = &control;
        return true;
    }
    if (!control.isEnterable())
        return false;
    if (&control == m_active) {
        m_committed = false;
        control.editor()->setFocus();
        return true;
    }
    if (!leaveActive())
        return false;
    Control& target = m_redirect ? *m_redirect : control;
    if (!target.isEnterable())
        return false;
    enter(target);
    return &target == &control;
}

void Focus::step(int direction, bool byTab) {
    if (m_leaving || !leaveActive())
        return;
    if (m_redirect && m_redirect->isEnterable())
        return enter(*m_redirect);

    const std::vector<Control*> order = m_form.controls();
    const auto count = std::ssize(order);
    auto at = std::ranges::find(order, m_active.data()) - order.begin();
    if (at == count && direction > 0)
        at = -1;
    for (int tried = 0; tried < count; ++tried) {
        at = (at + direction + count) % count;
        if (isTabStop(*order[at], byTab))
            return enter(*order[at]);
    }
}

void Focus::moveToFirst() {
    const std::vector<Control*> order = m_form.controls();
    auto first = order.end();
    if (m_form.isEditing())
        first = std::ranges::find_if(order, [this](Control* c) { return isTabStop(*c) && !isButton(c); });
    if (first == order.end())
        first = std::ranges::find_if(order, [this](Control* c) { return isTabStop(*c); });
    if (first != order.end())
        moveTo(**first);
    else
        m_form.setFocus();
}

bool Focus::commit() {
    if (m_leaving)
        return true;
    if (!leaveActive())
        return false;
    if (m_redirect && m_redirect->isEnterable())
        enter(*m_redirect);
    return true;
}

void Focus::abandon() {
    if (m_active) {
        QGuiApplication::inputMethod()->commit(); // or the editor would get an open composition after the discard
        m_active->discard();
    }
    m_committed = true;
}

void Focus::reset() {
    abandon();
    m_active = nullptr;
    m_form.setFocus();
}

bool Focus::leaveActive() {
    m_redirect = nullptr;
    if (!m_active || m_committed)
        return true;
    const QPointer<Control> leaving = m_active;
    const QScopedValueRollback busy(m_leaving, true);
    QGuiApplication::inputMethod()->commit();
    const bool typedInto = leaving->acceptsInput();
    m_committed = !typedInto || leaving->leave();
    if (!m_committed)
        leaving->editor()->setFocus();
    if (typedInto) // what was typed, and the rules of leaving, may change what the other controls show
        m_form.refresh();
    return m_committed;
}

void Focus::enter(Control& control) {
    const QPointer<Control> previous = std::exchange(m_active, &control);
    m_committed = false;
    m_redirect = nullptr;
    if (previous)
        previous->refresh();
    control.refresh();
    // Without it the style draws no focus mark on options and tick boxes, as Qt never sees our Tab.
    m_form.window()->setAttribute(Qt::WA_KeyboardFocusChange);
    control.editor()->setFocus(Qt::OtherFocusReason);
    control.enter();
}

bool Focus::isTabStop(const Control& control, bool byTab) const {
    const auto* button = dynamic_cast<const Button*>(&control);
    return control.isEnterable() && !control.isPassedBy() &&
           (!button || (button->isTabStop() && (byTab || !button->isPassedByEnter())));
}

bool Focus::pressAccessKey(const QKeyEvent& event, bool act) {
    if (event.modifiers() != Qt::AltModifier || event.key() > 0x7F)
        return false;
    for (Control* control : m_form.controls()) {
        if (control->accessKey() != QChar(event.key()) || !control->acceptsInput() || !control->isEnabled())
            continue;
        auto* button = dynamic_cast<Button*>(control);
        if (button && !button->isEnterable())
            continue;
        if (act)
            button ? button->press() : static_cast<void>(m_form.focus(*control)); // also on another page
        return true;
    }
    return false;
}

void Focus::nextWindow() {
    std::vector<FormSet*> screens = openScreens();
    std::erase_if(screens, [](const FormSet* screen) { return screen->m_placement == Placement::Backdrop; });
    const auto here = std::ranges::find(screens, &m_form);
    if (here == screens.end() || QApplication::activeModalWidget())
        return;
    FormSet& next = here + 1 == screens.end() ? *screens.front() : *here[1];
    next.activateWindow(); // a child window is a window of its own
    next.bringToFront();
}

bool Focus::turnPage(int direction) {
    auto* pages = m_form.findChild<QTabWidget*>();
    if (!pages || !commit())
        return pages != nullptr;
    int page = pages->currentIndex();
    do
        page = (page + direction + pages->count()) % pages->count();
    while (page != pages->currentIndex() && !(pages->isTabVisible(page) && pages->isTabEnabled(page)));
    pages->setCurrentIndex(page);
    for (Control* control : m_form.controls())
        if (pages->currentWidget()->isAncestorOf(control) && isTabStop(*control))
            return moveTo(*control), true;
    // A page of nothing to type: the focus goes where it can be seen, beside the pages.
    if (m_active && !m_active->isEnterable())
        moveToFirst();
    return reclaimKeyboard(), true;
}

void Focus::tabClicked(QTabBar& tabs, int page) {
    if (page < 0 || !tabs.isTabEnabled(page) || !commit())
        return;
    tabs.setCurrentIndex(page);
    reclaimKeyboard();
}

void Focus::reclaimKeyboard() {
    (m_active && m_active->isEnterable() ? m_active->editor() : &m_form)->setFocus();
}

bool Focus::keyPressed(QKeyEvent& event) {
    const int key = event.key();
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (key >= Qt::Key_Shift && key <= Qt::Key_ScrollLock)
        return false;
    if (pressAccessKey(event, true))
        return true;
    // The desktop's own Ctrl+Tab is taken by the grids, and the menu bar of an open screen is off.
    if (modifiers == Qt::ControlModifier && key == Qt::Key_F6)
        return nextWindow(), true;
    if (modifiers == Qt::ControlModifier && (key == Qt::Key_PageDown || key == Qt::Key_PageUp) &&
        turnPage(key == Qt::Key_PageDown ? 1 : -1))
        return true;

    if (m_active && m_active->isEnterable()) {
        m_committed = false;
        if (m_active->handleKey(event))
            return true;
    }
    // A key bound with Qt::ALT answers to Alt and that key only; any other binding to the key alone.
    const int chord = modifiers == Qt::AltModifier ? key | Qt::ALT : key;
    const bool plainOrAlt = modifiers == Qt::NoModifier || modifiers == Qt::AltModifier;
    if (const auto bound = m_keys.find(chord); bound != m_keys.end() && plainOrAlt) {
        // Held a moment too long, Escape or F3 would also close or save the window behind this one.
        const Action action = bound->second;
        if (!event.isAutoRepeat())
            action();
        return true;
    }
    if (modifiers == Qt::AltModifier && key >= Qt::Key_A && key <= Qt::Key_Z)
        return true; // the access key of a button that is off must not be typed over a field
    if (modifiers & (Qt::AltModifier | Qt::MetaModifier))
        return false;
    const bool inEditor = m_active && !isButton(m_active);
    switch (key) {
    case Qt::Key_Tab:
        return step(1, true), true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return step(1), true;
    case Qt::Key_Backtab:
        return step(-1, true), true;
    case Qt::Key_Down:
    case Qt::Key_Up:
        // Editors of several lines, and lists, move within themselves.
        if (inEditor && m_active->editor()->inherits("QAbstractScrollArea"))
            return false;
        return step(key == Qt::Key_Down ? 1 : -1), true;
    case Qt::Key_Right:
    case Qt::Key_Left:
        return !inEditor && (step(key == Qt::Key_Right ? 1 : -1), true);
    default:
        return false;
    }
}

bool Focus::mousePressed(QWidget& target, const QMouseEvent& event) {
    if (auto* tabs = qobject_cast<QTabBar*>(&target))
        return tabClicked(*tabs, tabs->tabAt(event.position().toPoint())), true;
    Control* control = enclosing<Control>(&target);
    if (!control || isButton(control) || &target == control->label() || &target == control)
        return false;
    if (control->isEnterable()) {
        // Entering a grid scrolls to its current cell, which would put another row under the mouse.
        const auto* area = enclosing<QAbstractScrollArea>(&target);
        const QPoint scrolled =
            area ? QPoint(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value()) : QPoint();
        const bool entered = moveTo(*control);
        if (area) {
            area->horizontalScrollBar()->setValue(scrolled.x());
            area->verticalScrollBar()->setValue(scrolled.y());
        }
        return !entered;
    }
    // Text that cannot be changed can still be selected, scrolled and double-clicked; a choice cannot be touched.
    const bool showsText = dynamic_cast<Box*>(control) || dynamic_cast<MemoBox*>(control);
    return !showsText && event.button() == Qt::LeftButton;
}

bool Focus::menuAsked(QWidget& target) {
    const Control* control = enclosing<Control>(&target);
    if (isButton(control))
        return false;
    // The menu follows the click even when that was refused, and could paste into a field that is never left.
    if (control && control != m_active && control->isEnterable() && control->editor()->isAncestorOf(&target))
        return true;
    if (m_active && m_active->isEnterable())
        m_committed = false; // it may cut or paste
    return false;
}

} // namespace ui
