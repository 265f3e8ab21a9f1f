// The bars of buttons that screens share: the edit toolbars, the record navigator and the help bar.
#pragma once

#include "framework/controls/button.h"

namespace ui {

/// The characters of the rights string, as the edit toolbars read them.
namespace right {
enum : int { Open = 1, New, Search, Edit, Delete, Print, Adjust };
}

/// A row of large buttons.
class ButtonBar : public QWidget {
public:
    ButtonBar(FormSet& form, const QString& name);

    /// Adds a button of the screen's own.
    Button& add(Button& button);
    Button& add(const QString& name, const QString& caption, const QString& tip, const QString& picture);

protected:
    FormSet& m_form;
};

/// `cmdmenu`, and without New and Delete `cmdmenu2`. The buttons follow the form's edit mode and its rights; their
/// actions are the screen's. F3 presses Save and F4 Undo.
class Toolbar : public ButtonBar {
public:
    explicit Toolbar(FormSet& form);

    Button& newbtn;
    Button& seabtn;
    Button& editbtn;
    Button& delbtn;
    Button& savebtn;
    Button& abortbtn;
    Button& prnbtn;
    Button& showbtn;
    Button& closebtn;
};

/// `fpointer`. It is off while the screen is being edited.
class Navigator : public ButtonBar {
public:
    enum class Position { Between, First, Last };

    explicit Navigator(FormSet& form);
    /// `onoffbtn`: switches off the moves that lead nowhere from there.
    void setPosition(Position position);

    Button& topbtn;
    Button& backbtn;
    Button& nextbtn;
    Button& endbtn;
    Button& browbtn;

private:
    Position m_position = Position::Between;
};

/// `fhelp`: calculator, calendar and the help on a topic such as "CH08", which becomes the form's own chapter, or else
/// on the chapter that the form has.
QWidget& fhelp(FormSet& form, const QString& topic);

} // namespace ui
