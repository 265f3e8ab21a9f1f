/*
 * Joins a table view to a `ListModel` and turns keys, clicks and calls into moves of the current
 * cell. Moves to a row end in `goToRow`, which keeps the row within those at hand, scrolls to it
 * and has the model read further pages before the view runs out. Scrolling by other means reaches
 * the same fetching through the scroll bar's signal. The view's current index is the one record of
 * the row, while `m_column` remembers the column even when no row is current.
 */
#include "framework/grid/showgrid.h"

#include "framework/form/formset.h"
#include "framework/form/look.h"
#include "framework/grid/listmodel.h"
#include "runtime/workstation.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QScrollBar>

namespace ui {
namespace {

/// The rows that are kept at hand beyond those in view: more than a page key moves by.
constexpr int reserve = 60;

class ListView : public TableView {
public:
    using TableView::TableView;

protected:
    /// Qt's own would make the first row current in a list that stands past its last.
    void focusInEvent(QFocusEvent*) override { viewport()->update(); }
};

} // namespace

// The view is built from the model, so `m_model` has to stay declared before `m_view`: members are
// initialised in the order of their declaration.
ShowGrid::ShowGrid(FormSet& form, Cells cells, const QColor& currentRowColour)
    : Declared(form, "showgrid", {}), m_model(new ListModel(form.database(), std::move(cells), this)),
      m_view(new ListView(*m_model, currentRowColour, this)) {
    strip().addWidget(m_view);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        // An invalid index comes when the current cell is cleared; the column is kept for the next
        // move to a row.
        if (current.isValid())
            m_column = current.column();
    });
    // Queued, because the view is still scrolling when it tells.
    connect(
        m_view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { guarded([this] { fetchAhead(); }); },
        Qt::QueuedConnection);
}

ShowGrid& ShowGrid::onEnterKey(CellAction action) {
    m_onEnterKey = std::move(action);
    return *this;
}

ShowGrid& ShowGrid::onClick(CellAction action) {
    // Connected only the first time. The slot reads `m_onClick` when it runs, so a later call
    // replaces the action and does not make one click act twice.
    if (!std::exchange(m_onClick, std::move(action)))
        connect(m_view, &QTableView::clicked, this,
                [this](const QModelIndex& cell) { guarded([&] { m_onClick(cell.column()); }); });
    return *this;
}

ShowGrid& ShowGrid::onDoubleClick(CellAction action) {
    // Unlike `onClick`, each call adds an action beside the earlier ones.
    connect(m_view, &QTableView::doubleClicked, this,
            [action = std::move(action)](const QModelIndex& cell) { guarded([&] { action(cell.column()); }); });
    return *this;
}

ShowGrid& ShowGrid::onMove(Action handler) {
    const auto moved = [handler = std::move(handler)] { guarded(handler); };
    // Both signals are needed: a model reset drops the current row without the selection model
    // telling of it.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this, moved);
    connect(m_model, &QAbstractItemModel::modelReset, this, moved);
    return *this;
}

ShowGrid& ShowGrid::rowColour(std::function<QColor(const db::Row&)> colour) {
    m_model->rowColour = std::move(colour);
    return *this;
}

ShowGrid& ShowGrid::rowsWanted(int rows) {
    m_view->setRowsWanted(rows);
    return *this;
}

void ShowGrid::list(Listing listing) {
    m_model->list(std::move(listing));
    goToFirst();
}

const db::Row* ShowGrid::current() const {
    const QModelIndex cell = m_view->currentIndex();
    // Points into the model's own rows, so it must not be kept across anything that lists, moves
    // or fetches.
    return cell.isValid() ? &m_model->rows()[cell.row()] : nullptr;
}

void ShowGrid::goToFirst() {
    goToRow(m_model->reachFirst());
}

void ShowGrid::goToLast() {
    goToRow(m_model->reachLast());
}

void ShowGrid::goPastLast() {
    goToLast();
    // Clears the current cell along with the selection. `handleKey` then counts from one past the
    // last row, so Up returns to the last.
    m_view->selectionModel()->clear();
}

bool ShowGrid::seek(const db::Condition& condition) {
    // The model starts over only once it has found a match, so a failed search leaves the rows and
    // the current one as they were.
    const int row = m_model->reach(condition);
    if (row < 0)
        return false;
    goToRow(row);
    // The index is asked for again because `goToRow` may have fetched rows above, which moves the
    // match down from `row`.
    m_view->scrollTo(m_view->currentIndex(), QAbstractItemView::PositionAtCenter);
    return true;
}

void ShowGrid::goToColumn(int column) {
    // The column is kept even without a current row, and the next move to a row uses it.
    m_column = std::clamp(column, 0, m_model->columnCount() - 1);
    if (current())
        goToRow(m_view->currentIndex().row());
}

void ShowGrid::highlight(int column) {
    m_model->highlight(column);
}

const Cells& ShowGrid::cells() const {
    return m_model->cells();
}

QWidget* ShowGrid::editor() const {
    return m_view;
}

void ShowGrid::goToRow(int row) {
    if (m_model->rows().empty())
        return;
    m_view->doItemsLayout(); // rows that were just read have no place to scroll to before this
    // Clamping lets callers overshoot: Up on row 0 asks for -1 and stays, and a page key near the
    // end stops at the last row at hand. It needs at least one row, hence the test above.
    m_view->setCurrentIndex(m_model->index(std::clamp(row, 0, m_model->rowCount() - 1), m_column));
    m_view->scrollTo(m_view->currentIndex());
    fetchAhead();
}

void ShowGrid::fetchAhead() {
    const int top = std::max(m_view->rowAt(0), 0);
    const int bottom = m_view->rowAt(m_view->viewport()->height() - 1);
    // With 100 rows at hand and row 45 at the bottom, 55 is less than the reserve and a page is
    // read; at row 40 it is not. A negative `bottom` means that the rows do not fill the view.
    if (bottom < 0 || m_model->rowCount() - bottom < reserve)
        m_model->fetchBelow();
    if (const int added = top < reserve ? m_model->fetchAbove() : 0) {
        // Rows added above push the others down, so the former top row is put back on top: with 50
        // added, row 10 is now row 60. Scrolling to a cell can also move the view sideways, which
        // the saved value undoes.
        const int left = m_view->horizontalScrollBar()->value();
        m_view->doItemsLayout();
        m_view->scrollTo(m_model->index(top + added, m_column), QAbstractItemView::PositionAtTop);
        m_view->horizontalScrollBar()->setValue(left);
    }
}

bool ShowGrid::handleKey(QKeyEvent& event) {
    const int row = current() ? m_view->currentIndex().row() : m_model->rowCount();
    // A view 400 pixels high with rows of 20 moves by 19, so one row stays in sight. The inner
    // `max` avoids dividing by zero when there is no row to measure.
    const int page = std::max(m_view->viewport()->height() / std::max(m_view->rowHeight(0), 1) - 1, 1);
    const bool plain = !(event.modifiers() & Qt::ControlModifier); // Ctrl and a page key turns the form's pages
    switch (event.key()) {
    case Qt::Key_Up:
        return goToRow(row - 1), true;
    case Qt::Key_Down:
        return goToRow(row + 1), true;
    case Qt::Key_PageUp:
        return plain && (goToRow(row - page), true);
    case Qt::Key_PageDown:
        return plain && (goToRow(row + page), true);
    case Qt::Key_Left:
        return goToColumn(m_column - 1), true;
    case Qt::Key_Right:
        return goToColumn(m_column + 1), true;
    case Qt::Key_Home:
        return goToFirst(), true;
    case Qt::Key_End:
        return goToLast(), true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Runs even when no row is current, so the action has to expect a null `current()`.
        return m_onEnterKey && (m_onEnterKey(m_column), true);
    case Qt::Key_Space:
    case Qt::Key_F2:
        // A click needs a row to land on.
        return m_onClick && event.modifiers() == Qt::NoModifier && current() &&
               (guarded([this] { m_onClick(m_column); }), true);
    default:
        return false;
    }
}

ShowGrid& showgrid(FormSet& form, Cells cells) {
    return *new ShowGrid(form, std::move(cells), colour::currentRow);
}

Cell lookedUp(const QString& header, const db::Column& wanted, const db::Column& key, const db::Column& code) {
    // Shared, so that copies of the cell use one store of answers. A code without a match is
    // stored too, as a blank, and is not asked for again. The columns are captured by reference
    // and must outlive the cell.
    const auto known = std::make_shared<std::map<Value, Value>>();
    return {header, Format::of(wanted), [known, &wanted, &key, &code](const db::Row& row) {
                const Value& sought = row.value(code);
                if (!known->contains(sought))
                    known->emplace(sought,
                                   rt::database().find(key, sought).value_or(db::Row(key.table())).value(wanted));
                return known->at(sought);
            }};
}

} // namespace ui
