// `xbrowse`: the editor of a document's lines or a code table's rows.
#pragma once

#include "framework/controls/button.h"
#include "framework/grid/cell.h"

class QComboBox;
class QLineEdit;

namespace ui {

class TableView;

/// Typing replaces a cell; Enter and Tab go to the next one, and past the last line add a new one. F2 opens a cell's
/// picker, list or window, or else puts the caret behind its text; Escape takes back what was typed; Ctrl+Tab leaves.
/// Ctrl+I, Ctrl+Delete and Ctrl+D insert, delete and copy a line. The current line is the buffer's current row.
class Grid : public Declared<Grid> {
public:
    /// Made by `xbrowse`.
    Grid(FormSet& form, db::Buffer& lines, Cells cells);

    /// In place of the standard line tools, which number a field `line_no` or `no`. The grid then goes to the first
    /// cell of the buffer's current row.
    Grid& onInsert(Action tool);
    Grid& onDelete(Action tool);
    Grid& onCopy(Action tool);
    /// After a line was added by moving past the last one or by entering the empty grid.
    Grid& onNewLine(Action handler);
    /// After every line tool, standard or the screen's own: what depends on all the lines, such as a document's totals.
    Grid& onLinesChanged(Action handler);
    /// No line tools, and no line is ever added.
    Grid& fixedLines();
    /// No line tools, though lines can be added.
    Grid& withoutTools();
    /// Only the delete-row tool stays.
    Grid& onlyDeletes();
    /// Puts a button, a total or the like beside the line tools; `atEnd` on the far side.
    Grid& with(QWidget& tool);
    Grid& atEnd(QWidget& widget);
    Grid& rowsWanted(int rows);

    /// The standard line tools.
    void insertLine();
    void deleteLine();
    void copyLine();
    /// Runs a tool of the screen's own that changes the lines, and goes to the first cell of the current one.
    void runTool(const Action& tool);
    /// Numbers the field `line_no` or `no` of every line by its place, within its group where the view numbers its
    /// rows in groups, as the standard tools do.
    void renumber();

    /// Puts the focus into a cell, as the user would. From within a leave rule, it says where the focus goes next.
    bool goTo(int row, const db::Column& field);
    bool goTo(int row, int column = 0);

    db::Buffer& lines() const { return m_lines; }
    const Cells& cells() const;
    int currentColumn() const { return m_column; }
    TableView& view() const { return *m_view; }

    bool isEnterable() const override;
    void refresh() override;
    QWidget* editor() const override;

protected:
    void enter() override;
    bool leave() override;
    void discard() override;
    bool handleKey(QKeyEvent& event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Place {
        int row;
        int column;
    };

    const Cell& cell() const { return cells()[m_column]; }
    bool isActive() const;
    bool isEditable(int column) const;
    bool isStop(int column) const;
    void addTool(const QString& picture, const QString& tip, Action& tool);
    void appendLine();
    void enterCell(Place place);
    bool leaveCell();
    bool takeTyped();
    void store(const Value& value);
    void showCell();
    void placeEditor();
    void fillList();
    void step(int direction, bool byEnter);
    bool moveByKey(const QKeyEvent& event);
    void activate();
    void runCellAction(const Action& action);
    void runHeaderAction(const Cell& cell);

    db::Buffer& m_lines;
    TableView* m_view;
    QComboBox* m_list; // lies under the editor, which leaves its arrow free
    QLineEdit* m_editor;
    QBoxLayout* m_toolStrip;
    std::vector<Button*> m_tools;
    Action m_insert = [this] { insertLine(); };
    Action m_delete = [this] { deleteLine(); };
    Action m_copy = [this] { copyLine(); };
    Action m_onNewLine;
    Action m_onLinesChanged;
    int m_column = 0;
    bool m_addsLines = true;
    bool m_typed = false;
    bool m_justPicked = false;
    bool m_leaving = false;
    bool m_cellLeft = false; // the current cell's leave rules have agreed, and nothing was typed or set since
    std::optional<Place> m_redirect;
};

Grid& xbrowse(FormSet& form, db::Buffer& lines, Cells cells);

} // namespace ui
