/*
 * Renders the selected pages of a document as UTF-8 plain text aligned in character columns.
 * toText() first turns the pages into rows and admits each box to a single Ruler, whose settle()
 * then fixes a column for each edge. Only after that does textLine() write the rows, asking the
 * Ruler where each cell begins and ends. A column can be looked up only for an edge that was
 * admitted.
 */
#include "platform/core/big5.h"
#include "platform/report/grid.h"
#include "platform/report/outputs.h"

namespace report {
namespace {

QString lineOf(const Box& box, qsizetype line) {
    // Past a cell's last line value() gives an empty string, so a short cell is blank beside a
    // taller one.
    return big5::trimEnd(box.lines.value(line).remove('\n'));
}

/// Gives each edge of a cell a text column, so that every text fits between its own two. One ruler serves all pages.
class Ruler {
public:
    void admit(const Box& box) {
        int& widest = m_widths[{keyOf(box.rect.right()), keyOf(box.rect.left())}];
        for (qsizetype line = 0; line < box.lines.size(); ++line)
            widest = std::max(widest, big5::width(lineOf(box, line)) + 1);
        m_columns[keyOf(box.rect.left())] = m_columns[keyOf(box.rect.right())] = 0;
    }

    void settle() {
        constexpr double keysPerColumn = 18; // half a Chinese character of the usual size
        auto span = m_widths.begin();
        std::pair<int, int> before{m_columns.empty() ? 0 : m_columns.begin()->first, 0};
        for (auto& [key, column] : m_columns) {
            column = before.second + qRound((key - before.first) / keysPerColumn);
            // The spans are sorted by right edge, so one iterator keeps pace with the columns, and
            // the left edge of a span is already settled. Keys 100 and 460 lie 360 / 18 = 20
            // columns apart, but a text 24 wide between them needs 25, so the right edge moves to
            // column 25 and later edges count on from there.
            for (; span != m_widths.end() && span->first.first == key; ++span)
                column = std::max(column, m_columns.at(span->first.second) + span->second);
            before = {key, column};
        }
    }

    int columnAt(double x) const { return m_columns.at(keyOf(x)); }

private:
    static int keyOf(double x) { return qRound(x * 10); }

    std::map<int, int> m_columns;
    std::map<std::pair<int, int>, int> m_widths; ///< by right edge and left edge
};

QString textLine(const GridRow& row, qsizetype line, const Ruler& ruler) {
    QString text;
    for (const Box& box : row.cells) {
        const QString part = lineOf(box, line);
        const int left = ruler.columnAt(box.rect.left());
        // Between columns 0 and 25 a text 10 wide leaves 14 spare: centered it is indented by 7,
        // right-aligned by 14. The 1 is the blank that admit() reserved before the next cell.
        const int spare = ruler.columnAt(box.rect.right()) - left - 1 - big5::width(part);
        const int indent = box.align == Align::Left ? 0 : box.align == Align::Center ? spare / 2 : spare;
        text += QString(std::max(left + indent - big5::width(text), 0), ' ') + part;
    }
    return big5::trimEnd(text);
}

} // namespace

QByteArray toText(const Document& document, PageRange range) {
    std::vector<std::vector<GridRow>> pages;
    Ruler ruler;
    for (const Page& page : document.select(range))
        for (const GridRow& row : pages.emplace_back(gridOf(page)))
            for (const Box& box : row.cells)
                ruler.admit(box);
    ruler.settle();

    QStringList texts;
    for (const auto& rows : pages) {
        QString text;
        for (const GridRow* above = nullptr; const GridRow& row : rows) {
            if (above && row.top > above->top + above->height + 1)
                text += "\r\n";
            qsizetype lines = 0;
            for (const Box& box : row.cells)
                lines = std::max(lines, box.lines.size());
            for (qsizetype line = 0; line < lines; ++line)
                text += textLine(row, line, ruler) + "\r\n";
            above = &row;
        }
        texts << text;
    }
    return "\xEF\xBB\xBF" + texts.join('\f').toUtf8();
}

} // namespace report
