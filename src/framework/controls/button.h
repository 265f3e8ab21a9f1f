// `scmdbtn`: the command button.
#pragma once

#include "framework/form/control.h"

class QToolButton;

namespace ui {

/// Works in every edit mode unless declared otherwise. A press first commits the field being typed in, and does
/// nothing when that refuses.
class Button : public Declared<Button> {
public:
    /// An & marks the access key: "存檔&S" shows as 存檔(S).
    Button(FormSet& form, const QString& caption, Action action);

    /// See ui::picture. A button hidden before it is given its picture finds the picture when it is first shown.
    Button& picture(const QString& name);
    /// The picture above the caption, as on a toolbar. Enter and Tab pass it by while the screen is being edited.
    Button& large();
    /// Enter and Tab pass it by.
    Button& noTabStop();
    /// Tab stops at it, but Enter and the arrow keys go past, so that typing from box to box is not held up: the
    /// button behind a box, a key of a keypad.
    Button& onlyTabStops();
    bool isPassedByEnter() const { return m_onlyTab; }
    /// No higher than a text box, and no wider than its caption.
    Button& compact();
    Button& whileEditing();
    /// Disabled while no screen of that name is registered.
    Button& needs(const QString& screen);
    /// Hidden for good when that character of the rights string denies it.
    Button& right(int character);
    /// Acts without committing what is being typed, as undo and quit do.
    Button& abandonsInput();
    /// Acts beside what is being typed, as the calculator does.
    Button& leavesInputAlone();
    /// A key that presses it: Qt::Key_Escape, Qt::Key_F3.
    Button& key(int key);
    /// 0 without one.
    int boundKey() const { return m_key; }
    /// The menu key runs it too.
    Button& onRightClick(Action action);

    void setAction(Action action) { m_action = std::move(action); }
    /// As the user would; nothing happens while it is disabled or hidden.
    void press();
    /// Upper case; null without one.
    QChar accessKey() const override { return m_accessKey; }
    bool isTabStop() const;

    /// Without its access key.
    QString caption() const override { return m_caption; }
    void setCaption(const QString& caption) override;
    bool acceptsInput() const override;
    void refresh() override;
    QWidget* editor() const override;

protected:
    bool handleKey(QKeyEvent& event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void run(const Action& action);
    void fit();
    void findPicture();

    QToolButton* m_button;
    QString m_caption;
    QString m_pictureToFind;
    QChar m_accessKey;
    Action m_action;
    Action m_onRightClick;
    QString m_needs;
    bool m_denied = false;
    bool m_large = false;
    bool m_compact = false;
    bool m_tabStop = true;
    bool m_onlyTab = false;
    int m_key = 0;
    enum class Input { Commit, Abandon, Leave } m_input = Input::Commit;
};

} // namespace ui
