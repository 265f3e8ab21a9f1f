/*
 * Writes the chosen pages as RTF. Each page is cut into grid rows, which become table rows, and
 * empty paragraphs of a fixed height stand for the space between them. Page margins are 0, so
 * paragraphs and cell edges alone give every position. Numbers of fonts and colours in the cells
 * refer to the tables written at the start by `toRtf`.
 */
#include "platform/report/grid.h"
#include "platform/report/outputs.h"
#include "platform/report/typesetter.h"
#include "platform/report/workbook.h"

namespace report {
namespace {

/// The control word with a length, which RTF counts in twentieths of a point.
QByteArray word(const char* name, double mm) {
    return '\\' + QByteArray(name) + QByteArray::number(qRound(mm * pointsPerMm * 20));
}

QByteArray escaped(const QString& text) {
    QByteArray rtf;
    for (const QChar c : text) {
        if (c == '\n')
            rtf += "\\line ";
        else if (c == '\\' || c == '{' || c == '}')
            rtf += '\\' + QByteArray(1, c.toLatin1());
        else if (c.unicode() < 0x80)
            rtf += c.toLatin1();
        else
            rtf += "\\u" + QByteArray::number(static_cast<qint16>(c.unicode())) + "\\'3f";
    }
    return rtf;
}

QByteArray cellFrame(const Box& box) {
    static constexpr std::pair<Edge, const char*> borders[] = {
        {LeftEdge, "\\clbrdrl"}, {TopEdge, "\\clbrdrt"}, {RightEdge, "\\clbrdrr"}, {BottomEdge, "\\clbrdrb"}};
    // Pictures and boxes with room for less than two lines are centred in height, even if the box
    // does not ask for it.
    const bool middle = box.middle || !box.picture.isNull() || box.rect.height() < 2 * box.font.lineHeight();
    QByteArray rtf = middle ? "\\clvertalc" : "\\clvertalt";
    for (const auto& [edge, name] : borders)
        if (box.edges & edge)
            rtf += name + ("\\brdrs" + word("brdrw", box.pen));
    // `\cellx` closes the definition of a cell, so borders and shading must come before it. It
    // holds the right edge, not the width.
    return rtf + (box.shaded ? "\\clcbpat1" : "") + word("cellx", box.rect.right());
}

QByteArray cellContent(const Box& box) {
    if (!box.picture.isNull()) {
        const QSizeF size = box.pictureRect().size();
        return "\\pard\\plain\\intbl\\qc\\sl240\\slmult1{\\pict\\pngblip" + word("picwgoal", size.width()) +
               word("pichgoal", size.height()) + ' ' + pngOf(box.picture).toHex() + "}\\cell\n";
    }
    // Indexed by the value of `Align`, as the font number is the value of `Face`; their order must
    // match this list and the font table.
    static constexpr const char* aligns[] = {"\\ql", "\\qc", "\\qr"};
    const QByteArray font = QByteArray::number(static_cast<int>(box.font.face));
    return "\\pard\\plain\\intbl" + QByteArray(aligns[static_cast<int>(box.align)]) +
           word("sl", -box.font.lineHeight()) + "\\f" + font + "\\loch\\f" + font + "\\dbch\\af" + font + "\\fs" +
           QByteArray::number(qRound(box.font.size * 2)) + (box.font.bold ? "\\b " : " ") + escaped(box.text()) +
           "\\cell\n";
}

/// Empty cells fill the row out to both sides of `body`: a word processor takes adjoining rows for one table, and
/// squeezes those that begin elsewhere.
QByteArray tableRow(const GridRow& row, const QRectF& body) {
    QByteArray frames, contents;
    double end = body.left();
    const auto fillTo = [&](double x) {
        if (x > end + 0.5) {
            frames += word("cellx", x);
            contents += "\\pard\\plain\\intbl\\fs2\\cell\n";
        }
    };
    for (const Box& box : row.cells) {
        fillTo(box.rect.left());
        frames += cellFrame(box);
        contents += cellContent(box);
        end = box.rect.right();
    }
    fillTo(body.right());
    return "\\trowd" + word("trgaph", sidePadding / 2) + word("trleft", body.left()) +
           word("trrh", row.height - thinPen) + frames + '\n' + contents + "\\row\n";
}

// A negative `\sl` sets the exact height of the line. At least 0.1 mm is kept, since 0 would mean
// automatic spacing.
QByteArray emptyParagraph(double height, bool newPage = false) {
    return "\\pard\\plain" + QByteArray(newPage ? "\\pagebb" : "") + word("sl", -std::max(height, 0.1)) +
           "\\fs2\\par\n";
}

} // namespace

QByteArray toRtf(const Document& document, PageRange range) {
    // The page has no margins: every row stands where it is printed, measured from the paper's edge.
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0{\\fonttbl{\\f0\\fnil " + escaped(faceName(Face::Ming)) +
                     ";}{\\f1\\fnil " + escaped(faceName(Face::Kai)) +
                     ";}}{\\colortbl;\\red236\\green236\\blue236;}\n" + word("paperw", document.paper.width()) +
                     word("paperh", document.paper.height()) + "\\margl0\\margr0\\margt0\\margb0" +
                     (document.paper.width() > document.paper.height() ? "\\landscape\n" : "\n");
    // Kept in a variable because the loop finds the first page, which needs no page break, by its
    // address.
    const auto pages = document.select(range);
    for (const Page& page : pages) {
        rtf += emptyParagraph(0, &page != &pages.front());
        // The span of all boxes on the page, so that each of its rows starts and ends at the same
        // edges.
        QRectF body;
        for (const Box& box : page)
            body |= box.rect;
        double bottom = 0;
        for (const GridRow& row : gridOf(page)) {
            // If the last row ended at 40 mm and the next begins at 55, a paragraph of 15 mm fills
            // the space; differences up to 0.5 mm are ignored.
            if (row.top > bottom + 0.5)
                rtf += emptyParagraph(row.top - bottom);
            rtf += tableRow(row, body);
            bottom = row.top + row.height;
        }
    }
    return rtf + emptyParagraph(0) + "}\n";
}

} // namespace report
