/*
 * Chooses the print fonts and measures and wraps text with them. Widths are sums of
 * single-character advances, which are measured once at a large size, kept per face and scaled to
 * the font size wanted. wrap() splits text at its newlines and hands each paragraph to
 * wrapParagraph(), which fills lines up to the given room in millimetres.
 */
#include "platform/report/typesetter.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QTextBoundaryFinder>

namespace report {
namespace {

constexpr int measuringSize = 1024;
constexpr double slack = 0.01; ///< text that was measured to fit must not be wrapped by a rounding error

QString firstInstalled(const QStringList& families) {
    // If none of the families is installed, the last is named anyway and Qt picks a substitute.
    const auto found = std::ranges::find_if(families, &QFontDatabase::hasFamily);
    return found == families.end() ? families.last() : *found;
}

// A character outside the basic plane takes two UTF-16 units, which must be measured together and
// never be split between lines.
qsizetype unitsAt(QStringView text, qsizetype at) {
    return text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate() ? 2 : 1;
}

} // namespace

QString faceName(Face face) {
    return face == Face::Kai ? "標楷體" : "新細明體";
}

QFont printFont(Face face, bool bold, int pixelSize) {
    // Not the screen font: its characters come out of a PDF as radicals, which no search finds.
    static const QString kai = firstInstalled({faceName(Face::Kai), "DFKai-SB", "AR PL UKai TW"});
    static const QString ming = firstInstalled({faceName(Face::Ming), "PMingLiU", "AR PL UMing TW"});
    QFont font(face == Face::Kai ? kai : ming);
    font.setPixelSize(std::max(pixelSize, 1));
    font.setBold(bold);
    // Kerning and shaping would make a text's width differ from the sum of its characters'
    // advances, which is what width() counts on.
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferNoShaping | QFont::NoSubpixelAntialias));
    return font;
}

double Typesetter::advance(char32_t character, Face face) {
    auto& known = m_advances[static_cast<int>(face)];
    if (const auto found = known.constFind(character); found != known.cend())
        return *found;
    const QFontMetricsF metrics(printFont(face, false, measuringSize));
    // A newline counts as nothing, so the one that ends a paragraph cannot push its last word onto
    // another line.
    const double measured = character == '\n' ? 0 : metrics.horizontalAdvance(QString::fromUcs4(&character, 1));
    return known[character] = measured / measuringSize;
}

double Typesetter::width(QStringView text, const Font& font) {
    double total = 0;
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype units = unitsAt(text, at);
        total += advance(units == 2 ? QChar::surrogateToUcs4(text[at], text[at + 1]) : text[at].unicode(), font.face);
        at += units;
    }
    // Ten characters with an advance of 1 at size 12 make 120 points, which the division turns
    // into millimetres.
    return total * font.size / pointsPerMm;
}

QStringList Typesetter::wrap(const QString& text, const Font& font, double room) {
    QStringList lines;
    for (qsizetype start = 0; start < text.size();) {
        const qsizetype lineEnd = text.indexOf('\n', start);
        // The newline stays at the end of its line, so the lines joined together give back the
        // text. An empty text gives no lines, and "a\n" gives one.
        const qsizetype end = lineEnd < 0 ? text.size() : lineEnd + 1;
        wrapParagraph(text.mid(start, end - start), font, room + slack, lines);
        start = end;
    }
    return lines;
}

void Typesetter::wrapParagraph(const QString& paragraph, const Font& font, double room, QStringList& lines) {
    if (width(paragraph, font) <= room) {
        lines << paragraph;
        return;
    }
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, paragraph);
    qsizetype start = 0, lastBreak = 0;
    double used = 0;
    for (qsizetype at = 0; at < paragraph.size();) {
        breaks.setPosition(at);
        if (breaks.isAtBoundary())
            lastBreak = at;
        const qsizetype units = unitsAt(paragraph, at);
        used += width(QStringView(paragraph).sliced(at, units), font);
        // White space may hang over the edge and so does not start a new line. The test against
        // start leaves at least one character on each line, however narrow the room, and so the
        // loop always ends.
        if (used > room && at > start && !paragraph[at].isSpace()) {
            // Goes back to the last permitted break, and the characters after it are measured
            // again for the next line. Without a break since the line began, the word is cut here.
            at = lastBreak > start ? lastBreak : at;
            lines << paragraph.sliced(start, at - start);
            start = at;
            used = 0;
        } else {
            at += units;
        }
    }
    lines << paragraph.sliced(start);
}

} // namespace report
