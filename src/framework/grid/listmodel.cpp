/*
 * Holds the rows a list view shows: a complete set in memory, or an unbroken stretch of a query's
 * rows with a flag at each end that tells whether to look for more. Going to an end or to a match
 * may start the stretch over there, and the two fetches lengthen it by a page. A flag is true only
 * while `m_query` is set, which is what lets the code dereference the query after testing a flag.
 */
#include "framework/grid/listmodel.h"

namespace ui {
namespace {

const QColor highlightedCell{214, 247, 214};
const QColor highlightedHeader{0, 110, 40};

} // namespace

ListModel::ListModel(db::Database& database, Cells cells, QObject* parent)
    : RowsModel(widened(std::move(cells)), parent), m_database(database) {}

/// A list is for reading: it would sooner scroll sideways than cut a name or an address short.
Cells ListModel::widened(Cells cells) {
    constexpr int longText = 40;
    constexpr int widest = 48;
    for (Cell& cell : cells) {
        // A width of 40 gives 24 places, while 100 would give 60 and is held at 48. Cells whose
        // places are already set keep them.
        if (cell.m_places == 0 && cell.format().type == db::Type::Text && cell.format().width >= longText)
            cell.places(std::min(cell.format().width * 3 / 5, widest));
    }
    return cells;
}

void ListModel::list(Listing listing) {
    if (auto* rows = std::get_if<db::Rows>(&listing)) {
        m_query.reset();
        return restart(std::move(*rows), false, false);
    }
    const db::Pager top(m_database, std::get<db::Query>(std::move(listing)));
    // The listing has been moved from by now, so the query is taken back from the pager.
    m_query = top.query();
    restart(top.rows(), false, !top.atEnd());
}

void ListModel::restart(db::Rows rows, bool moreAbove, bool moreBelow) {
    // A reset makes the views forget their current cell, so whoever starts over has to set one
    // again.
    beginResetModel();
    m_rows = std::move(rows);
    m_moreAbove = moreAbove;
    m_moreBelow = moreBelow;
    endResetModel();
}

int ListModel::reachFirst() {
    if (m_moreAbove)
        list(*m_query);
    return m_rows.empty() ? -1 : 0;
}

int ListModel::reachLast() {
    if (m_moreBelow) {
        // Read from the end backwards, the rows arrive last first, and so go in turned round.
        const db::Pager bottom(m_database, m_query->reversed());
        restart({bottom.rows().rbegin(), bottom.rows().rend()}, !bottom.atEnd(), false);
    }
    return rowCount() - 1;
}

int ListModel::reach(const db::Condition& condition) {
    // A match at hand is sure to be the first only when the stretch begins at the listing's first
    // row; otherwise the database is asked.
    if (!m_moreAbove) {
        const auto found = std::ranges::find_if(m_rows, [&](const db::Row& row) { return condition.matches(row); });
        if (found != m_rows.end())
            return static_cast<int>(found - m_rows.begin());
        if (!m_moreBelow)
            return -1;
    }
    const std::optional<db::Row> found = m_database.first(m_query->where(condition));
    if (!found)
        return -1;
    // The match stands alone at first, with both ends open. If 30 rows are then added above it, it
    // has moved from 0 to 30, the very number that `fetchAbove` returns.
    restart({*found}, true, true);
    fetchBelow();
    return fetchAbove();
}

int ListModel::fetchAbove() {
    if (!m_moreAbove)
        return 0;
    // With D and E at hand, the page reads C, B, A and is inserted as A, B, C.
    const db::Pager page(m_database, m_query->reversed().after(m_rows.front()));
    m_moreAbove = !page.atEnd();
    const int added = static_cast<int>(page.rows().size());
    if (added > 0) {
        beginInsertRows({}, 0, added - 1);
        m_rows.insert(m_rows.begin(), page.rows().rbegin(), page.rows().rend());
        endInsertRows();
    }
    return added;
}

void ListModel::fetchBelow() {
    if (!m_moreBelow)
        return;
    const db::Pager page(m_database, m_query->after(m_rows.back()));
    m_moreBelow = !page.atEnd();
    if (!page.rows().empty()) {
        beginInsertRows({}, rowCount(), rowCount() + static_cast<int>(page.rows().size()) - 1);
        m_rows.insert(m_rows.end(), page.rows().begin(), page.rows().end());
        endInsertRows();
    }
}

void ListModel::highlight(int column) {
    m_highlighted = column;
    // All columns are announced, because the one that loses the tint changes as well as the one
    // that gets it.
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    if (!m_rows.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

QColor ListModel::tint(int row, int column) const {
    if (column == m_highlighted)
        return highlightedCell;
    return rowColour && row < rowCount() ? rowColour(m_rows[row]) : QColor();
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role == Qt::ForegroundRole && orientation == Qt::Horizontal && section == m_highlighted)
        return highlightedHeader;
    return RowsModel::headerData(section, orientation, role);
}

} // namespace ui
