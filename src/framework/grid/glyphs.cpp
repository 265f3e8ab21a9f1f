/*
 * Sets a text from remembered glyphs and advances, and gives up with nothing as soon as a
 * character or a pair of neighbours would need the shaper. What is remembered comes from trials: a
 * character or pair is shaped once by QTextLayout, and the outcome is compared with a simple row
 * of advances. set walks the text through glyphOf and pairIsPlain, which learn on first use, and
 * draw puts the result on the baseline. A table whose font fails the constructor's tests stays
 * unusable, and set then refuses every text.
 */
#include "framework/grid/glyphs.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>

#include <vector>

namespace ui {
namespace {

constexpr QChar ideograph = u'一';
/// The pairs learnt are forgotten when there are this many, which a firm's texts seldom reach.
constexpr qsizetype mostPairs = 100'000;

/// What the shaper may set by the font's own table: no mark, control or other script, nothing that runs right to
/// left. Whether the font agrees is learnt.
bool mayBePlain(QChar character) {
    // A surrogate is half a character, and characters are judged here one QChar at a time.
    if (character.isSurrogate() || !character.isPrint() || character.isMark())
        return false;
    // Latin letters have a script of their own, so a text that contains one goes to the shaper.
    switch (character.script()) {
    case QChar::Script_Common:
    case QChar::Script_Han:
    case QChar::Script_Bopomofo:
        break;
    default:
        return false;
    }
    switch (character.direction()) {
    case QChar::DirL:
    case QChar::DirEN:
    case QChar::DirES:
    case QChar::DirET:
    case QChar::DirCS:
    case QChar::DirON:
    case QChar::DirWS:
        return true;
    default:
        return false;
    }
}

/// What the shaper makes of `text` on one line, as the grid lays out a cell.
struct Shaped {
    QList<quint32> indexes;
    QList<QPointF> positions;
    qreal width = 0;
    qreal ascent = 0;
    qreal descent = 0;
    bool oneFont = true;
};

// Without wrapping, the single line takes the whole text. oneFont turns false once a run was drawn
// from another font than `raw`, as happens when a fallback font steps in.
Shaped shaped(const QString& text, const QFont& font, const QRawFont& raw) {
    QTextLayout layout(text, font);
    QTextOption oneLine;
    oneLine.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(oneLine);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    Shaped result;
    result.width = line.naturalTextWidth();
    result.ascent = line.ascent();
    result.descent = line.descent();
    for (const QGlyphRun& run : line.glyphRuns()) {
        result.oneFont = result.oneFont && run.rawFont() == raw;
        result.indexes += run.glyphIndexes();
        result.positions += run.positions();
    }
    return result;
}

/// Whether `shaped` has the glyphs `indexes`, side by side by `advances` from 0.
bool setSideBySide(const Shaped& shaped, const QList<quint32>& indexes, const QList<QPointF>& advances) {
    if (!shaped.oneFont || shaped.indexes != indexes || shaped.positions.size() != indexes.size())
        return false;
    qreal x = 0;
    for (qsizetype i = 0; i < indexes.size(); ++i) {
        // With advances 12 and 6, the glyphs must stand at 0 and 12, both at the height of the
        // ascent.
        if (shaped.positions[i] != QPointF(x, shaped.ascent)) // on the line's baseline
            return false;
        x += advances[i].x();
    }
    return true;
}

} // namespace

PlainGlyphs& PlainGlyphs::of(const QFont& font, const QPaintDevice* device) {
    struct Kept {
        QFont font;
        int dpi;
        std::unique_ptr<PlainGlyphs> glyphs;
    };
    static std::vector<Kept> kept;
    static PlainGlyphs* last = nullptr;
    static const Kept* lastKept = nullptr;
    const int dpi = device ? device->logicalDpiY() : 0;
    // Cells drawn one after another mostly share a font, so the last answer is tried before the
    // search.
    if (lastKept && lastKept->dpi == dpi && lastKept->font == font)
        return *last;
    auto found = std::ranges::find_if(kept, [&](const Kept& each) { return each.dpi == dpi && each.font == font; });
    if (found == kept.end()) {
        kept.push_back({font, dpi, std::make_unique<PlainGlyphs>(font, device)});
        found = kept.end() - 1;
    }
    // Taken after push_back, which may move the entries. The tables themselves stay where they are
    // behind their unique_ptr, so references handed out earlier remain good.
    lastKept = &*found;
    last = found->glyphs.get();
    return *last;
}

PlainGlyphs::PlainGlyphs(const QFont& font, const QPaintDevice* device)
    : m_font(device ? QFont(font, device) : font), m_raw(QRawFont::fromFont(m_font)) {
    // Lines through or under the text are no part of the glyphs, and spacing or changed capitals
    // would make the font's own advances wrong.
    const bool plainStyle = !m_font.underline() && !m_font.overline() && !m_font.strikeOut() &&
                            m_font.letterSpacing() == 0 && m_font.wordSpacing() == 0 &&
                            m_font.capitalization() == QFont::MixedCase;
    // Index 0 is the glyph for a missing character. Without the ideograph there is no neighbour to
    // test others against, so m_usable stays false.
    const QList<quint32> ideographs = m_raw.isValid() ? m_raw.glyphIndexesForString(ideograph) : QList<quint32>();
    if (!plainStyle || ideographs.size() != 1 || ideographs[0] == 0)
        return;
    m_ideograph = ideographs[0];
    m_ideographAdvance = m_raw.advancesForGlyphIndexes(ideographs)[0].x();
    const Shaped line = shaped(ideograph, m_font, m_raw);
    m_ascent = line.ascent;
    m_descent = line.descent;
    m_usable = line.oneFont;
}

bool PlainGlyphs::pairIsPlain(QChar first, QChar second, const Glyph& before, const Glyph& after) {
    // The first character fills the upper 16 bits, so order counts: '1' before '2' gives
    // 0x00310032, the reverse 0x00320031.
    const quint32 key = quint32(first.unicode()) << 16 | second.unicode();
    if (const auto known = m_pairs.constFind(key); known != m_pairs.cend())
        return *known;
    // Dropping pairs costs only time, as they are learnt again when next met.
    if (m_pairs.size() >= mostPairs)
        m_pairs.clear();
    const QList<QPointF> advances{{before.advance, 0}, {after.advance, 0}};
    const QList<QPointF> amidAdvances{{m_ideographAdvance, 0}, advances[0], advances[1], {m_ideographAdvance, 0}};
    const QString pair = QString(first) + second;
    // Tried alone and between ideographs, since the neighbours may change what the shaper does
    // with the pair.
    const bool plain = setSideBySide(shaped(pair, m_font, m_raw), {before.index, after.index}, advances) &&
                       setSideBySide(shaped(ideograph + pair + ideograph, m_font, m_raw),
                                     {m_ideograph, before.index, after.index, m_ideograph}, amidAdvances);
    m_pairs.insert(key, plain);
    return plain;
}

PlainGlyphs::Glyph PlainGlyphs::learn(QChar character) const {
    Glyph glyph;
    // Set before the tests, so that a refusal is remembered as well and not tried again.
    glyph.known = true;
    if (!mayBePlain(character))
        return glyph;
    const QList<quint32> indexes = m_raw.glyphIndexesForString(character);
    if (indexes.size() != 1 || indexes[0] == 0)
        return glyph; // another font would stand in
    glyph.index = indexes[0];
    glyph.advance = m_raw.advancesForGlyphIndexes(indexes)[0].x();
    glyph.rightBearing = QFontMetricsF(m_font).rightBearing(character);
    // Alone, as among digits, and between ideographs, where the shaper takes it for one of theirs.
    const Shaped alone = shaped(character, m_font, m_raw);
    const Shaped amid = shaped(QString(ideograph) + character + ideograph, m_font, m_raw);
    // The shaper's width includes ink past the advance: an advance of 12 with a right bearing of
    // -1 must measure 13, with a bearing of 2 just 12.
    glyph.plain = setSideBySide(alone, indexes, {{glyph.advance, 0}}) &&
                  alone.width == glyph.advance + std::max<qreal>(0, -glyph.rightBearing) &&
                  setSideBySide(amid, {m_ideograph, glyph.index, m_ideograph},
                                {{m_ideographAdvance, 0}, {glyph.advance, 0}, {m_ideographAdvance, 0}});
    return glyph;
}

const PlainGlyphs::Glyph& PlainGlyphs::glyphOf(QChar character) {
    // The high byte chooses the page and the low byte the slot: U+4E00 is slot 0 of page 0x4E.
    // Pages stay put once made, so set can hold one glyph while it looks up the next.
    std::unique_ptr<Page>& page = m_pages[character.unicode() >> 8];
    if (!page)
        page = std::make_unique<Page>();
    Glyph& glyph = (*page)[character.unicode() & 0xff];
    if (!glyph.known)
        glyph = learn(character);
    return glyph;
}

std::optional<PlainGlyphs::Set> PlainGlyphs::set(const QString& text) {
    if (!m_usable || text.isEmpty() || text.back().isSpace())
        return std::nullopt;
    QList<quint32> indexes(text.size());
    QList<QPointF> positions(text.size());
    qreal x = 0;
    const Glyph* glyph = nullptr;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Keeps the previous glyph for the pair test; the first character has none.
        const Glyph* before = std::exchange(glyph, &glyphOf(text[i]));
        if (!glyph->plain || (before && !pairIsPlain(text[i - 1], text[i], *before, *glyph)))
            return std::nullopt;
        indexes[i] = glyph->index;
        // Advances of 12, 12 and 6 give positions 0, 12 and 24, and leave x at 30.
        positions[i] = {x, 0};
        x += glyph->advance;
    }
    Set set;
    set.glyphs.setRawFont(m_raw);
    set.glyphs.setGlyphIndexes(indexes);
    set.glyphs.setPositions(positions);
    set.width = x + std::max<qreal>(0, -glyph->rightBearing); // a last glyph that reaches past its advance
    return set;
}

void PlainGlyphs::draw(QPainter& painter, const QPointF& topLeft, const Set& set) const {
    // The positions in a set lie on the baseline, which is one ascent below the top.
    m_stamps.draw(painter, {topLeft.x(), topLeft.y() + m_ascent}, set.glyphs);
}

} // namespace ui
