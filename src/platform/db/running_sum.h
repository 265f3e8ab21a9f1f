// A sum over the rows of an editing view that is kept as they change, so that a change of one row costs one row.
#pragma once

#include "platform/db/buffer.h"

#include <functional>

namespace db {

/// The sum of a figure of every row of a buffer, such as the amounts of a document's lines. When one row alone has
/// changed since the sum last followed the buffer, its old figure is taken out and its new one added; every other
/// change (rows read, added, removed, reordered, reverted or saved, or several changes unseen, as while the buffer's
/// signals are blocked) makes the sum again from every row. It follows the buffer's own count of changes, so a change
/// that nobody announced is never missed. Rows being edited (see `Buffer::keepsOriginal`) are followed as the buffer's
/// signals come, so that the sum is ready when asked; rows that are only shown are summed when it is first asked for.
/// Decimal sums are exact, so the kept sum equals a fresh one to the last unit.
///
/// The figure depends on the row alone; `figures`, where it is given, gives every row the same figure as `figure`. One
/// that depends on something else too (a setting) is given anew with `refigure` when that changes. The buffer must
/// outlive the sum.
class RunningSum : public QObject {
public:
    using Figure = std::function<Decimal(const Row&)>;
    /// The same figure of every row at once, in their order, where that is quicker than one row at a time.
    using Figures = std::function<std::vector<Decimal>(const Rows&)>;

    RunningSum(const Buffer& rows, Figure figure, Figures figures = {});

    /// Of the rows as they are now. Throws what the figure throws.
    Decimal total();
    /// Works the figures out another way from now on, and makes the sum again.
    void refigure(Figure figure, Figures figures = {});

private:
    void follow();
    void followQuietly();
    void makeAgain();

    const Buffer& m_rows;
    Figure m_figure;
    Figures m_allFigures;
    std::vector<Decimal> m_figures; // of each row, in the buffer's order
    Decimal m_total;
    std::optional<quint64> m_seen; // the buffer's count of changes that the sum holds; none after a failure
};

} // namespace db
