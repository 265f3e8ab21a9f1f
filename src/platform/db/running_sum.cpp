#include "platform/db/running_sum.h"

#include <numeric>

namespace db {

RunningSum::RunningSum(const Buffer& rows, Figure figure, Figures figures)
    : m_rows(rows), m_figure(std::move(figure)), m_allFigures(std::move(figures)) {
    connect(&rows, &Buffer::rowChanged, this, &RunningSum::followQuietly, Qt::DirectConnection);
    connect(&rows, &Buffer::reshaped, this, &RunningSum::followQuietly, Qt::DirectConnection);
    followQuietly();
}

Decimal RunningSum::total() {
    follow();
    return m_total;
}

void RunningSum::refigure(Figure figure, Figures figures) {
    m_figure = std::move(figure);
    m_allFigures = std::move(figures);
    m_seen.reset();
    followQuietly();
}

void RunningSum::follow() {
    const quint64 changes = m_rows.changeCount();
    if (m_seen == changes)
        return;
    const int row = m_rows.lastChangedRow();
    if (!m_seen || *m_seen + 1 != changes || row < 0)
        return makeAgain();
    // Worked out before anything is changed, so that a failure leaves the sum as it was.
    const Decimal figure = m_figure(m_rows.at(row));
    m_total = m_total - m_figures.at(row) + figure;
    m_figures[row] = figure;
    m_seen = changes;
}

// In the middle of the buffer's change, whose caller expects no failure of ours: one is left for `total` to report.
// Rows that are only shown are summed when the sum is asked for, which a screen that browses seldom does.
void RunningSum::followQuietly() {
    if (!m_rows.keepsOriginal()) {
        if (m_seen != m_rows.changeCount())
            m_seen.reset();
        return;
    }
    try {
        follow();
    } catch (const std::exception&) {
        m_seen.reset();
    }
}

void RunningSum::makeAgain() {
    m_seen.reset();
    std::vector<Decimal> figures;
    if (m_allFigures) {
        figures = m_allFigures(m_rows.rows());
        if (figures.size() != m_rows.rows().size())
            throw std::logic_error("a running sum was given a figure for each of another number of rows");
    } else {
        figures.reserve(m_rows.rows().size());
        for (const Row& row : m_rows)
            figures.push_back(m_figure(row));
    }
    m_total = std::accumulate(figures.begin(), figures.end(), Decimal());
    m_figures = std::move(figures);
    m_seen = m_rows.changeCount();
}

} // namespace db
