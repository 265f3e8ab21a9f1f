/*
 * Turns the selected pages of a document into one continuous spreadsheet. toWorkbook() gathers the
 * rows of the pages, leaving out headings that repeat, and settles the column edges, either the
 * document's own or ones derived from the cells. Sheet then places each row's cells between those
 * edges, from left to right, and fills a Workbook, which writes the .xlsx. Positions are in
 * millimetres until they become row heights and column widths.
 */
#include "platform/report/grid.h"
#include "platform/report/outputs.h"
#include "platform/report/typesetter.h"
#include "platform/report/workbook.h"

#include <QRegularExpression>

namespace report {
namespace {

constexpr double mmPerCharacter = 1.75;
// A spreadsheet row can be no higher than this, so Sheet::add() cuts taller rows down to it.
constexpr double highestRow = 409; ///< points
constexpr double spareColumn = 25;

/// For a report without a table: wherever its cells begin, and where the last one ends.
std::vector<double> edgesOfCells(const std::vector<GridRow>& rows) {
    // A start is compared with the last edge kept, not with the start before it. Of 10, 12, 14 and
    // 40 the 12 is dropped, while 14 stays because it is more than 3 past 10.
    constexpr double sameEdge = 3;
    std::set<double> starts;
    double end = 0;
    for (const GridRow& row : rows) {
        for (const Box& cell : row.cells) {
            starts.insert(cell.rect.left());
            end = std::max(end, cell.rect.right());
        }
    }
    starts.insert(end);
    std::vector<double> edges;
    for (const double start : starts)
        if (edges.empty() || start > edges.back() + sameEdge)
            edges.push_back(start);
    return edges;
}

/// The format under which a spreadsheet shows a number the way the page does.
QString numberFormat(const QString& shown) {
    // "1,234.50元" gives #,##0.00"元": the comma asks for grouping, the two decimals for two zeros,
    // and the rest becomes a quoted literal. Quoting also keeps a percent sign from multiplying
    // the value by 100.
    static const QRegularExpression number(R"(^-?[\d,]+(?:\.(\d+))?(.*)$)");
    const auto parts = number.match(shown);
    QString format = shown.contains(',') ? "#,##0" : "0";
    if (parts.capturedLength(1) > 0)
        format += '.' + QString(parts.capturedLength(1), '0');
    if (parts.capturedLength(2) > 0)
        format += '"' + parts.captured(2).remove('"').left(8) + '"';
    return format;
}

Workbook::Cell cellOf(const Box& box) {
    const auto border = [&](Edge edge) { return box.edges & edge ? Border::Thin : Border::None; };
    // A number is stored as a number, so that the spreadsheet can calculate with it, and its
    // printed look moves into numberFormat.
    return {.value = box.number ? Value(*box.number) : Value(box.text()),
            .format = {.face = faceName(box.font.face),
                       .size = box.font.size,
                       .bold = box.font.bold,
                       .align = box.align,
                       .top = !box.middle && box.rect.height() > 2 * box.font.lineHeight(),
                       .wrap = box.lines.size() > 1,
                       .shaded = box.shaded,
                       .leftBorder = border(LeftEdge),
                       .topBorder = border(TopEdge),
                       .rightBorder = border(RightEdge),
                       .bottomBorder = border(BottomEdge),
                       .numberFormat = box.number ? numberFormat(box.text()) : QString()}};
}

/// Lays cells into the table's columns. Those from outside the table take the columns nearest to them.
class Sheet {
public:
    explicit Sheet(std::vector<double> edges) : m_edges(std::move(edges)) {
        // There must be one column at least, so an empty list becomes the edges 0 and 25.
        while (m_edges.size() < 2)
            m_edges.push_back(static_cast<double>(m_edges.size()) * spareColumn);
    }

    void add(const GridRow& row) {
        ++m_row;
        book.rowHeights[m_row] = std::min(row.height * pointsPerMm, highestRow);
        int end = 0;
        for (int left = static_cast<int>(row.cells.size()); const Box& box : row.cells) {
            // In a table of 5 columns, the three cells of a row may end no later than columns 3, 4
            // and 5.
            const int last = columns() - --left; // each cell that follows needs a column too
            // Starting no earlier than the previous cell's end keeps merged ranges from
            // overlapping. It outweighs the limit before it, so a row with more cells than the
            // table has columns runs on past the last edge.
            const int start = std::max(std::min(nearest(box.rect.left()), last - 1), end);
            end = std::max(std::min(nearest(box.rect.right()), last), start + 1);
            // A cell snapped to columns too narrow for its text takes further ones, as long as the
            // cells after it keep theirs.
            while (end < last && edge(end) - edge(start) < widthNeeded(box) - 0.1)
                ++end;
            Workbook::Cell& cell = book.at(m_row, start + 1) = cellOf(box);
            cell.columns = end - start;
            if (!box.picture.isNull())
                book.pictures.push_back({m_row, start + 1, box.picture, box.pictureRect().size()});
            for (int column = start; column < end; ++column)
                book.columnWidths[column + 1] = (edge(column + 1) - edge(column)) / mmPerCharacter;
        }
    }

    Workbook book;

private:
    int columns() const { return static_cast<int>(m_edges.size()) - 1; }
    double edge(int index) const {
        return index <= columns() ? m_edges[index] : m_edges.back() + (index - columns()) * spareColumn;
    }
    int nearest(double x) const {
        const auto found = std::ranges::min_element(m_edges, {}, [&](double edge) { return std::abs(edge - x); });
        return static_cast<int>(found - m_edges.begin());
    }
    double widthNeeded(const Box& box) {
        // Only the first line is measured, and the cell's width on the page is the most it can ask
        // for.
        return std::min(m_typesetter.width(box.lines.value(0), box.font) + 2 * sidePadding, box.rect.width());
    }

    std::vector<double> m_edges;
    Typesetter m_typesetter;
    int m_row = 0;
};

} // namespace

QByteArray toWorkbook(const Document& document, PageRange range) {
    std::vector<GridRow> rows;
    const auto pages = document.select(range);
    for (const Page& page : pages) {
        bool inFirstHead = &page == &pages.front();
        for (GridRow& row : gridOf(page)) {
            const bool repeats = std::ranges::all_of(row.cells, &Box::repeated);
            // Stays true only through the unbroken run of repeated rows that opens the first page.
            // Once another row has come, repeated rows are dropped, on that page as on the
            // following ones.
            inFirstHead &= repeats;
            if (!repeats || inFirstHead)
                rows.push_back(std::move(row));
        }
    }
    Sheet sheet(document.columnEdges.empty() ? edgesOfCells(rows) : document.columnEdges);
    sheet.book.landscape = document.paper.width() > document.paper.height();
    for (const GridRow& row : rows)
        sheet.add(row);
    return sheet.book.toXlsx();
}

} // namespace report
