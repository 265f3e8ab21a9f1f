// The rows behind a read-only list: all of them, or a stretch of a query's that grows at either end.
#pragma once

#include "framework/grid/showgrid.h"
#include "framework/grid/table.h"

namespace ui {

class ListModel : public RowsModel {
public:
    ListModel(db::Database& database, Cells cells, QObject* parent);

    const db::Rows& rows() const override { return m_rows; }
    /// Starts over at the first row.
    void list(Listing listing);

    /// These give the place of the row, reading the stretch around it when it is not at hand; -1 when there is none.
    int reachFirst();
    int reachLast();
    int reach(const db::Condition& condition);

    /// Add a page where there is one. The first gives the number of rows by which the others have moved down.
    int fetchAbove();
    void fetchBelow();

    void highlight(int column);
    /// The background of each row, where it has one of its own.
    std::function<QColor(const db::Row&)> rowColour;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

protected:
    QColor tint(int row, int column) const override;

private:
    static Cells widened(Cells cells);
    void restart(db::Rows rows, bool moreAbove, bool moreBelow);

    db::Database& m_database;
    std::optional<db::Query> m_query;
    db::Rows m_rows;
    bool m_moreAbove = false;
    bool m_moreBelow = false;
    int m_highlighted = -1;
};

} // namespace ui
