#include "framework/grid/stamps.h"

#include <QPaintEngine>
#include <QRawFont>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>

namespace ui {
namespace {

/// Forgotten all together when there are this many, or their pictures take this much: a firm's grids use a few
/// thousand, of a few hundred bytes each.
constexpr size_t mostStamps = 20'000;
constexpr qint64 mostBytes = 8 << 20;
/// The backgrounds that one glyph keeps pictures over: a grid's rows, its alternate rows, the current row's.
constexpr size_t mostGrounds = 6;
/// Around a glyph's outline, for the pixels that its smoothing reaches.
constexpr int margin = 4;
/// A fill at most this wide or high is set here; the painter's own is quicker for a larger one.
constexpr int thinnest = 4;
/// The copies that are checked against the painter's own drawing before any is used.
constexpr int confirmations = 8;

/// Where a painter draws, when it draws straight into an image of 32 bits a pixel, a pixel for a pixel.
struct Surface {
    const QImage* image = nullptr;
    QPoint offset; ///< from the painter's coordinates to the image's
    QRegion clip;  ///< in the image's; none is all of the image
    QRect bounds;  ///< the image's own
};

/// Where a painter that neither clips nor blends draws straight into an image; the pen and brush are the caller's
/// to check.
std::optional<Surface> surfaceOf(const QPainter& painter) {
    QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice() ||
        engine->paintDevice()->devType() != QInternal::Image)
        return std::nullopt;
    const auto* image = static_cast<const QImage*>(engine->paintDevice());
    if (image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32_Premultiplied)
        return std::nullopt;
    const QTransform& toImage = painter.deviceTransform();
    if (toImage.type() > QTransform::TxTranslate || toImage.dx() != std::floor(toImage.dx()) ||
        toImage.dy() != std::floor(toImage.dy()))
        return std::nullopt;
    if (painter.hasClipping() || painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
        painter.opacity() != 1.0)
        return std::nullopt;
    return Surface{image, QPoint(static_cast<int>(toImage.dx()), static_cast<int>(toImage.dy())), engine->systemClip(),
                   image->rect()};
}

std::optional<Surface> surfaceForGlyphs(const QPainter& painter) {
    if (painter.pen().style() != Qt::SolidLine || painter.pen().brush().style() != Qt::SolidPattern)
        return std::nullopt;
    return surfaceOf(painter);
}

/// A position as the painter takes it for a glyph: in 64ths of a pixel, cut towards zero, before it moves to the
/// device.
qint64 inSixtyFourths(qreal position) {
    return static_cast<qint64>(position * 64);
}

/// For rectangles that are not empty, without a call.
bool contains(const QRect& outer, const QRect& inner) {
    return inner.left() >= outer.left() && inner.right() <= outer.right() && inner.top() >= outer.top() &&
           inner.bottom() <= outer.bottom();
}

bool within(const Surface& surface, const QRect& area) {
    return contains(surface.bounds, area) &&
           (surface.clip.isEmpty() ||
            std::ranges::any_of(surface.clip, [&](const QRect& part) { return contains(part, area); }));
}

/// The pixels of an image, a row at a time, read without a call for each.
struct Pixels {
    explicit Pixels(const QImage& image) : first(image.constBits()), stride(image.bytesPerLine()) {}
    const QRgb* row(int y) const { return reinterpret_cast<const QRgb*>(first + y * stride); }

    const uchar* first;
    qsizetype stride;
};

// A glyph's pixels are a few short rows, of mostly 4 to 16 pixels, which are read and written four at a time: a row
// that is not a multiple of four ends with the four that end it, which overlap the four before.
constexpr int four = 4;

bool allOf(const Pixels& image, const QRect& area, QRgb ground) {
    const int width = area.width();
    std::array<QRgb, four> grounds;
    grounds.fill(ground);
    const auto differ = [&](const QRgb* pixels) {
        std::array<QRgb, four> some;
        std::memcpy(some.data(), pixels, sizeof some);
        return some != grounds;
    };
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const QRgb* line = image.row(y) + area.left();
        if (width < four) {
            for (int x = 0; x < width; ++x)
                if (line[x] != ground)
                    return false;
            continue;
        }
        for (int x = 0; x + four <= width; x += four)
            if (differ(line + x))
                return false;
        if (width % four != 0 && differ(line + width - four))
            return false;
    }
    return true;
}

void copyRow(QRgb* to, const QRgb* from, int width) {
    if (width < four) {
        std::copy_n(from, width, to);
        return;
    }
    for (int x = 0; x + four <= width; x += four)
        std::memcpy(to + x, from + x, four * sizeof(QRgb));
    std::memcpy(to + width - four, from + width - four, four * sizeof(QRgb));
}

/// The smallest rectangle around the pixels of `image` that are not `ground`.
QRect changed(const QImage& image, QRgb ground) {
    QRect found;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] != ground)
                found |= QRect(x, y, 1, 1);
    }
    return found;
}

QGlyphRun alone(const QGlyphRun& run, quint32 glyph) {
    QGlyphRun one;
    one.setRawFont(run.rawFont());
    one.setGlyphIndexes({glyph});
    one.setPositions({QPointF()});
    return one;
}

} // namespace

size_t GlyphStamps::KeyHash::operator()(const Key& key) const {
    return qHashMulti(0, key.glyph, key.fraction, key.ink, key.kind);
}

QImage GlyphStamps::drawn(const Key& key, const QGlyphRun& glyph, QPointF at, QSize size, QRgb ground) {
    QImage picture(size, static_cast<QImage::Format>(key.kind & 0xff));
    picture.fill(ground);
    QPainter painter(&picture);
    painter.setRenderHints(QPainter::RenderHints(static_cast<int>(key.kind >> 8)));
    painter.setPen(QColor::fromRgba(key.ink));
    painter.drawGlyphRun(at, glyph);
    return picture;
}

// Drawn over white and over black, what a glyph changes over either is all that it can change over anything.
GlyphStamps::Stamp GlyphStamps::learnt(const Key& key, const QGlyphRun& glyph, QPointF fraction) {
    const QRectF outline = glyph.rawFont().boundingRect(glyph.glyphIndexes().front()).translated(fraction);
    const QRect room(QPoint(static_cast<int>(std::floor(outline.left())) - margin,
                            static_cast<int>(std::floor(outline.top())) - margin),
                     QPoint(static_cast<int>(std::ceil(outline.right())) + margin,
                            static_cast<int>(std::ceil(outline.bottom())) + margin));
    QRect reach;
    for (const QRgb ground : {qRgb(255, 255, 255), qRgb(0, 0, 0)})
        reach |= changed(drawn(key, glyph, fraction - room.topLeft(), room.size(), ground), ground);
    Stamp stamp;
    stamp.usable = reach.isEmpty() || QRect({}, room.size()).adjusted(1, 1, -1, -1).contains(reach);
    stamp.reach = reach.translated(room.topLeft());
    return stamp;
}

const QImage& GlyphStamps::over(Stamp& stamp, const Key& key, const QGlyphRun& glyph, QPointF fraction, QRgb ground) {
    if (m_bytes >= mostBytes) {
        for (auto& entry : m_stamps)
            entry.second.over.clear();
        m_bytes = 0;
    }
    const auto found = std::ranges::find(stamp.over, ground, &std::pair<QRgb, QImage>::first);
    if (found != stamp.over.end())
        return found->second;
    if (stamp.over.size() >= mostGrounds) {
        for (const auto& entry : stamp.over)
            m_bytes -= entry.second.sizeInBytes();
        stamp.over.clear();
    }
    const QImage& picture =
        stamp.over.emplace_back(ground, drawn(key, glyph, fraction - stamp.reach.topLeft(), stamp.reach.size(), ground))
            .second;
    m_bytes += picture.sizeInBytes();
    return picture;
}

void GlyphStamps::draw(QPainter& painter, const QPointF& origin, const QGlyphRun& glyphs) {
    const std::optional<Surface> surface = m_refused ? std::nullopt : surfaceForGlyphs(painter);
    if (!surface)
        return painter.drawGlyphRun(origin, glyphs);
    const QImage& image = *surface->image;
    const Pixels pixelsOf(image);
    const QList<quint32> indexes = glyphs.glyphIndexes();
    const QList<QPointF> positions = glyphs.positions();
    const QRgb ink = painter.pen().color().rgba();
    const auto kind = static_cast<quint32>(painter.renderHints().toInt()) << 8 | static_cast<quint32>(image.format());
    for (qsizetype i = 0; i < indexes.size(); ++i) {
        // Where the painter puts a glyph depends on its position in 64ths of a pixel alone.
        const QPointF at = origin + positions[i];
        const qint64 across = inSixtyFourths(at.x()) + qint64(surface->offset.x()) * 64;
        const qint64 down = inSixtyFourths(at.y()) + qint64(surface->offset.y()) * 64;
        const QPoint anchor(static_cast<int>(across >> 6), static_cast<int>(down >> 6));
        const Key key{indexes[i], static_cast<quint32>((across & 63) << 6 | (down & 63)), ink, kind};
        const QPointF fraction((across & 63) / 64.0, (down & 63) / 64.0);
        auto found = m_stamps.find(key);
        if (found == m_stamps.end()) {
            if (m_stamps.size() >= mostStamps) {
                m_stamps.clear();
                m_bytes = 0;
            }
            found = m_stamps.emplace(key, learnt(key, alone(glyphs, indexes[i]), fraction)).first;
        }
        Stamp& stamp = found->second;
        if (stamp.usable && stamp.reach.isEmpty())
            continue; // changes no pixel over anything
        const QRect place = stamp.reach.translated(anchor);
        const bool free = stamp.usable && within(*surface, place);
        const QRgb ground = free ? pixelsOf.row(place.top())[place.left()] : 0;
        if (!free || !allOf(pixelsOf, place, ground)) {
            painter.drawGlyphRun(at, alone(glyphs, indexes[i]));
            continue;
        }
        const auto known = std::ranges::find(stamp.over, ground, &std::pair<QRgb, QImage>::first);
        const QImage& pixels =
            known != stamp.over.end() ? known->second : over(stamp, key, alone(glyphs, indexes[i]), fraction, ground);
        if (m_confirmed < confirmations) {
            painter.drawGlyphRun(at, alone(glyphs, indexes[i]));
            if (image.copy(place) == pixels)
                ++m_confirmed;
            else
                m_refused = true;
            continue;
        }
        ++m_copied;
        // Straight into the image, as the painter's own engine writes into it.
        const Pixels from(pixels);
        for (int y = 0; y < place.height(); ++y)
            copyRow(const_cast<QRgb*>(pixelsOf.row(place.top() + y)) + place.left(), from.row(y), place.width());
    }
}

// An opaque colour over anything is that colour, so the pixels are set to it, where the painter would set them.
void fillPlainly(QPainter& painter, const QRect& area, const QColor& colour) {
    const bool thin = std::min(area.width(), area.height()) <= thinnest;
    const std::optional<Surface> surface = thin && colour.alpha() == 255 ? surfaceOf(painter) : std::nullopt;
    if (!surface)
        return painter.fillRect(area, colour);
    const QRect place = area.translated(surface->offset) & surface->bounds;
    const QRgb pixel = colour.rgba();
    const Pixels pixels(*surface->image);
    const auto fill = [&](const QRect& part) {
        if (part.isEmpty())
            return;
        auto* line = const_cast<uchar*>(reinterpret_cast<const uchar*>(pixels.row(part.top()) + part.left()));
        for (int y = part.top(); y <= part.bottom(); ++y, line += pixels.stride) {
            if (part.width() == 1)
                *reinterpret_cast<QRgb*>(line) = pixel;
            else
                std::fill_n(reinterpret_cast<QRgb*>(line), part.width(), pixel);
        }
    };
    if (surface->clip.isEmpty())
        return fill(place);
    for (const QRect& part : surface->clip)
        fill(place & part);
}

} // namespace ui
