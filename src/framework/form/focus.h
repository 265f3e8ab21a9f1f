// Which control of a form set is active, and how keys and clicks move between them.
#pragma once

#include "framework/form/control.h"

#include <map>

class QMouseEvent;
class QTabBar;

namespace ui {

/// Qt moves its focus first and tells afterwards, and also moves it for message boxes and popups, so a rule could
/// neither refuse a move nor know that the user meant one. Hence no editor takes the focus by itself: every key and
/// click within a form set comes here first, and the focus moves only after the rules have agreed.
class Focus {
public:
    explicit Focus(FormSet& form);

    Control* active() const { return m_active; }
    bool moveTo(Control& control);
    /// To the next (+1) or previous (-1) tab stop; Enter and the arrows pass by a button that only Tab stops at.
    void step(int direction, bool byTab = false);
    void moveToFirst();
    bool commit();
    void abandon();
    /// Drops what is being typed, and forgets the active control without running its rules.
    void reset();
    void bind(int key, Action action) { m_keys[key] = std::move(action); }

private:
    class Filter;

    bool leaveActive();
    void enter(Control& control);
    bool isTabStop(const Control& control, bool byTab = true) const;
    bool pressAccessKey(const QKeyEvent& event, bool act);
    void nextWindow();
    bool turnPage(int direction);
    void tabClicked(QTabBar& tabs, int page);
    /// On a new page Qt gives the keyboard to an editor that nobody has entered, and that so nobody would leave.
    void reclaimKeyboard();
    bool keyPressed(QKeyEvent& event);
    bool mousePressed(QWidget& target, const QMouseEvent& event);
    bool menuAsked(QWidget& target);

    FormSet& m_form;
    QPointer<Control> m_active;
    QPointer<Control> m_redirect; // where a leave rule has sent the focus
    bool m_leaving = false;
    bool m_committed = false; // the active control's leave rules have run, and nothing was typed since
    std::map<int, Action> m_keys;
};

} // namespace ui
