// Short plain texts, such as a grid's codes, Chinese names and numbers, set without running the text shaper.
#pragma once

#include "framework/grid/stamps.h"

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QRawFont>

#include <array>
#include <cmath>
#include <memory>
#include <optional>

class QPaintDevice;
class QPainter;

namespace ui {

/// The glyphs of one font on one kind of device, learnt a character at a time. A character is plain when the shaper
/// would give it its own glyph and advance wherever it stands: ideographs, digits and punctuation that the font has,
/// written left to right. A text of plain characters whose neighbours neither kern nor join is set here exactly as
/// the shaper sets it, with the same width, so that fitting and eliding it decide alike; any other text is for the
/// shaper. Characters and pairs are learnt from the shaper once each, and any firm's texts share the same few.
class PlainGlyphs {
public:
    struct Set {
        QGlyphRun glyphs; ///< positions on the baseline, from 0
        qreal width = 0;  ///< as `QTextLine::naturalTextWidth` measures it
    };

    /// The table for `font` as it is drawn on `device`, kept for as long as the program runs.
    static PlainGlyphs& of(const QFont& font, const QPaintDevice* device);

    /// Nothing when a character of `text` is not plain, or the text ends in a space, which the shaper leaves out of
    /// its width.
    std::optional<Set> set(const QString& text);

    qreal ascent() const { return m_ascent; }
    /// As `QTextLine::height` gives it, in whole pixels.
    qreal height() const { return std::ceil(m_ascent + m_descent); }

    /// Draws `set` with its top left at `topLeft` in the painter's pen.
    void draw(QPainter& painter, const QPointF& topLeft, const Set& set) const;

    PlainGlyphs(const QFont& font, const QPaintDevice* device);

private:
    struct Glyph {
        bool known = false;
        bool plain = false;
        quint32 index = 0;
        qreal advance = 0;
        qreal rightBearing = 0;
    };
    using Page = std::array<Glyph, 256>;

    const Glyph& glyphOf(QChar character);
    Glyph learn(QChar character) const;
    /// Whether neighbours that are plain each stay side by side: fonts kern some pairs, such as a full stop and a
    /// quote.
    bool pairIsPlain(QChar first, QChar second, const Glyph& before, const Glyph& after);

    QFont m_font;
    QRawFont m_raw;
    qreal m_ascent = 0;
    qreal m_descent = 0;
    quint32 m_ideograph = 0; ///< the glyph of 一, the neighbour that shows how a character fares among ideographs
    qreal m_ideographAdvance = 0;
    bool m_usable = false;
    std::array<std::unique_ptr<Page>, 256> m_pages;
    QHash<quint32, bool> m_pairs;
    mutable GlyphStamps m_stamps;
};

} // namespace ui
