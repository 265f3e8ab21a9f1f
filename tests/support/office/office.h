// Drives real screens with key and mouse events, against a real database in a temporary program folder.
//
//     test::Office office;
//     auto screen = office.open("quot");
//     screen.press("新增").type("客戶業主", "K001").choose("外加").addLine({{"細目", "配管"}, {"數量", "2.5"}});
//     screen.key(Qt::Key_F3);
//     EXPECT_EQ(office.messages(), Said{"存檔完畢!是否繼續"});
#pragma once

#include "framework/form/formset.h"
#include "support/folder/folder.h"

#include <deque>

class QTableView;

namespace test {

/// An open window. Controls are found by caption (blanks in it do not count), tool tip or object name; the cells of
/// the grid or list by their header. What is not there, or cannot be reached, fails the test.
class Screen {
public:
    explicit Screen(ui::FormSet* form) : m_form(form) {}

    /// Clicks a button, a check box, an option or the tab of a page.
    Screen& press(const QString& caption);
    /// Clicks a button found before, as a clerk does who has it in sight.
    Screen& press(ui::Control& button);
    Screen& choose(const QString& option) { return press(option); }
    /// Picks an item of a combo box.
    Screen& choose(const QString& caption, const QString& item);
    Screen& click(const QString& caption);
    Screen& doubleClick(const QString& caption);
    Screen& rightClick(const QString& caption);
    /// Clicks into a box, types over what it holds and leaves it with Tab.
    Screen& type(const QString& caption, const QString& text);
    /// Types into whatever has the focus: ASCII by keys, the rest as an input method would. \n is Enter, \t Tab.
    Screen& type(const QString& text);
    Screen& key(int key, Qt::KeyboardModifiers modifiers = {});

    /// Chooses among several grids or lists, from 0, for the calls that follow.
    Screen& grid(int index);
    Screen& clickCell(int row, const QString& header);
    Screen& doubleClickCell(int row, const QString& header);
    Screen& rightClickCell(int row, const QString& header);
    Screen& rightClickHeader(const QString& header);
    /// Clicks into a cell, types over it and has its leave rules run.
    Screen& typeCell(int row, const QString& header, const QString& text);
    /// Moves past the last line, or into an empty grid, and types the cells of the new line.
    Screen& addLine(const std::vector<std::pair<QString, QString>>& cells);

    QString text(const QString& caption) const;
    QString cell(int row, const QString& header) const;
    QStringList column(const QString& header) const;
    QStringList headers() const;
    int rowCount() const;
    /// The caption of the control that has the focus; in a grid, the header of the cell.
    QString focused() const;
    /// Whether it is there and not hidden, and whether it takes input or a press now.
    bool shows(const QString& caption) const;
    bool allows(const QString& caption) const;
    bool isOpen() const { return m_form && !m_form->isReleased(); }
    ui::Mode mode() const { return form().mode(); }
    ui::FormSet& form() const;
    ui::Control& control(const QString& caption) const;
    /// Saves a picture of the window.
    void photograph(const QString& path) const;

private:
    ui::Control* find(const QString& caption) const;
    QWidget& reveal(QWidget& widget) const;
    QTableView& table() const;
    QWidget* focusWidget() const;
    int columnOf(const QString& header) const;
    QModelIndex indexOf(int row, const QString& header) const;
    Screen& mouseOnCell(int row, const QString& header, Qt::MouseButton button, bool twice);

    QPointer<ui::FormSet> m_form;
    int m_grid = 0;
};

/// A running workstation with every screen registered. A modal window that no `when` expects fails the test.
class Office : public ProgramFolder, private QObject {
public:
    Office();
    ~Office() override;

    /// Opens a screen and returns at once, even one that is modal in the program.
    Screen open(const QString& name, db::Arguments arguments = {});
    Screen openFromMenu(const QString& name, ui::RightsCell cell);
    /// A modeless window that another has opened.
    Screen screen(const QString& name) const;
    /// Runs a window modally with `clerk` at work in it, and gives its answer.
    std::optional<QString> run(const QString& name, db::Arguments arguments, std::function<void(Screen)> clerk);

    /// Says what the clerk does in the next modal window, which must be the form set of that name and must be closed
    /// by then. Call it before the action that opens the window; several are served in order, nested ones included.
    void when(const QString& name, std::function<void(Screen)> clerk);
    /// The same for a modal window that is no form set, such as a preview.
    void whenDialog(std::function<void(QWidget&)> clerk);
    /// The next file or folder dialog is answered with this path; an empty one cancels it.
    void whenChoosing(const QString& path);
    /// What the clerk does in every modal window that no `when` expects.
    void otherwise(std::function<void(QWidget&)> clerk) { m_otherwise = std::move(clerk); }

    /// The stored row with that key; there must be one.
    db::Row stored(const db::Column& key, const Value& value);
    db::Rows stored(const db::Query& query);

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    static std::function<void(QWidget&)> inWindow(const QString& name, std::function<void(Screen)> clerk);
    void serve(QWidget& window);

    std::deque<std::function<void(QWidget&)>> m_expected;
    std::function<void(QWidget&)> m_otherwise;
};

/// Closes a window of any kind without an answer.
void dismiss(QWidget& window);

} // namespace test
