// A walk through screens that tries every button, key field and cell, and goes on into each window that opens.
//
// With QUENTREL_PICTURES=<folder> in the environment, it leaves a picture of every window and page there.
#pragma once

#include "shell/screens/main_window.h"
#include "support/office/office.h"

namespace ui {
class ShowGrid;
}

namespace test {

/// Fails the test for a window that does not fit a display of 1366×768, for a clipped caption, for a door that leads
/// to no screen, for a control that the keyboard cannot reach (by Tab in reading order, Ctrl+Tab out of a grid and
/// Ctrl+PageDown to the next page, or by its access key), for a focus that lands on nothing visible, for two
/// controls of one window with the same access key, for a button without one, or a window that Escape does not
/// end, where the clerk counts on them, and for a cell of a list that Space and F2 do not work as a click does. It
/// answers no question with Yes, and saves nothing.
class Tour : private QObject {
public:
    explicit Tour(Office& office);
    ~Tour() override;

    /// Opens the screen and walks through it, unless the tour has been there.
    void enter(const QString& name);
    bool hasSeen(const QString& name) const { return m_seen.contains(name.toLower()); }

    /// What F1 opened in a window, the first time that the tour came to it.
    struct Help {
        QString caption;
        QString openedFrom; ///< the window whose door opened it; empty for one opened from the menu
        QString topic;      ///< that the guide was opened on; empty when F1 opened nothing
    };
    /// Presses F1 in each window that it comes to, before it walks through it.
    void pressF1() { m_pressF1 = true; }
    /// By the window's name.
    const std::map<QString, Help>& helpSeen() const { return m_help; }

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void visit(QWidget& window);
    void walkThrough(ui::FormSet& form);
    void inspect(ui::FormSet& form, const QString& state);
    void walkByKeyboard(ui::FormSet& form);
    /// Space opens the list of every drop-down that takes input.
    void openEachList(ui::FormSet& form);
    void tryDoors(ui::FormSet& form);
    /// Clicks each cell of the current row, and where that opens a window or says something, Space and F2 there must
    /// too.
    void clickEachCell(ui::FormSet& form, ui::ShowGrid& list);
    /// Goes into each window that it opens; gives what was said.
    QStringList tryDoor(const std::function<void()>& door);
    /// The names of the windows that it opens, then what was said.
    QStringList outcomeOf(const std::function<void()>& door);

    Office& m_office;
    shell::MainWindow m_window;
    QSize m_room;
    std::set<QString> m_seen;
    QStringList* m_outcome = nullptr; ///< of the door being tried
    bool m_pressF1 = false;
    std::map<QString, Help> m_help;
    std::vector<QString> m_walking; ///< the windows that the tour is in, the innermost last
    QString* m_helpTopic = nullptr; ///< of the F1 being pressed
};

} // namespace test
