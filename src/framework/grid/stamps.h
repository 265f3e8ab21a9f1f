// Glyphs drawn once onto a plain background and copied wherever the same glyph meets the same background again, and
// plain fills set straight into the image.
#pragma once

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRect>

#include <unordered_map>
#include <vector>

namespace ui {

/// Fills `area` with `colour` as `QPainter::fillRect` would. Where the area is a thin line, the colour is opaque and
/// the painter draws straight into an image of 32 bits a pixel, a pixel for a pixel, without clipping or blending, the
/// pixels are set directly: for a grid's lines that costs a fraction of the painter's work for each row of pixels.
void fillPlainly(QPainter& painter, const QRect& area, const QColor& colour);

/// What the painter makes of a glyph of one font, at one fraction of a pixel, in one colour, over a background of one
/// colour: drawn once into a picture of that background, and copied where the same glyph is drawn again at the same
/// fraction over pixels that are all still that background. The painter blends each pixel from the pixel below and
/// the glyph alone, so the copy is the painter's own picture, for a fraction of its cost. A glyph over anything else
/// (a neighbour's ink, a line, the edge of what is being painted) is left to the painter, and so is all drawing that is
/// not straight into an image of 32 bits a pixel, a pixel for a pixel, in a plain colour.
class GlyphStamps {
public:
    /// Draws `glyphs` with the first on the baseline at `origin`, in the painter's pen, as `drawGlyphRun` would.
    void draw(QPainter& painter, const QPointF& origin, const QGlyphRun& glyphs);
    /// The glyphs drawn by a copy so far.
    qint64 copied() const { return m_copied; }

private:
    struct Key {
        quint32 glyph;
        quint32 fraction; ///< of the glyph's position, in 64ths of a pixel across and down
        QRgb ink;
        quint32 kind; ///< the painter's hints and the image's format
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };
    struct Stamp {
        bool usable = false;
        QRect reach; ///< every pixel that the glyph can change, from the pixel that it is anchored at
        std::vector<std::pair<QRgb, QImage>> over; ///< the pixels of `reach` over each background met
    };

    static QImage drawn(const Key& key, const QGlyphRun& glyph, QPointF at, QSize size, QRgb ground);
    static Stamp learnt(const Key& key, const QGlyphRun& glyph, QPointF fraction);
    const QImage& over(Stamp& stamp, const Key& key, const QGlyphRun& glyph, QPointF fraction, QRgb ground);

    std::unordered_map<Key, Stamp, KeyHash> m_stamps;
    qint64 m_bytes = 0; ///< of all the pictures kept
    qint64 m_copied = 0;
    int m_confirmed = 0;    ///< copies seen to equal the painter's own drawing
    bool m_refused = false; ///< a copy was seen to differ: the painter draws every glyph itself from then on
};

} // namespace ui
