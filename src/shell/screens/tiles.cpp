/*
 * Paints the parts of the main screen by hand and measures them in the pixel size of the current
 * font, so a new font on a parent rescales them. Tile holds what its two kinds share: the tinted
 * picture, the focus frame and the keys. Station and QuickIcon replace the painting and the size
 * but keep that behaviour. PictureSlot stands apart: it shows a file in its own colours and hides
 * itself without one.
 */
#include "shell/screens/tiles.h"

#include "framework/form/look.h"
#include "runtime/workstation.h"

#include <QPainterPath>
#include <QSvgRenderer>

namespace shell {
namespace {

/// A drawing is drawn here, as its image plugin would draw it, since loading the plugins costs the start more.
QPixmap pictureFrom(const QString& file) {
    if (QFileInfo(file).suffix().compare("svg", Qt::CaseInsensitive) != 0)
        return QPixmap(file);
    QSvgRenderer drawing(file);
    if (!drawing.isValid())
        return {};
    QImage image(drawing.defaultSize(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before drawing.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    drawing.render(&painter);
    painter.end();
    return QPixmap::fromImage(std::move(image));
}

QColor translucent(QColor colour, double opacity) {
    colour.setAlphaF(static_cast<float>(opacity));
    return colour;
}

QRect square(QPoint centre, int side) {
    return {centre.x() - side / 2, centre.y() - side / 2, side, side};
}

// Leaves the painter without a pen, so a caller that goes on to draw text must set one, as
// Tile::paintEvent() does.
void fillRounded(QPainter& painter, const QRectF& place, double radius, const QColor& colour) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRoundedRect(place, radius, radius);
}

// Window coordinates let neighbour() compare tiles that have different parents.
QRect placeIn(const QWidget& window, const QWidget& widget) {
    return {widget.mapTo(&window, QPoint()), widget.size()};
}

} // namespace

QFont scaled(QFont font, double factor, QFont::Weight weight) {
    // QFontInfo gives pixels even for a font set in points, where QFont::pixelSize() is -1. A 20
    // pixel font times 1.5 becomes 30.
    font.setPixelSize(qRound(QFontInfo(font).pixelSize() * factor));
    font.setWeight(weight);
    return font;
}

void setTextColour(QWidget& widget, const QColor& colour) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Active, QPalette::WindowText, colour);
    palette.setColor(QPalette::Inactive, QPalette::WindowText, colour);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, translucent(colour, 0.4));
    widget.setPalette(palette);
    // Without a role of its own a label takes one that suits its parent's background. Inside a
    // button that is not WindowText, and the colours above would go unused.
    widget.setForegroundRole(QPalette::WindowText);
}

void Band::paintEvent(QPaintEvent*) {
    QLinearGradient gradient(rect().topLeft(), rect().topRight());
    gradient.setColorAt(0, colour::navy);
    gradient.setColorAt(1, colour::navy.lighter(150));
    QPainter(this).fillRect(rect(), gradient);
}

void Card::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const double radius = fontInfo().pixelSize() * 0.55;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(colour::page.darker(110));
    painter.setBrush(Qt::white);
    // The half pixel puts the one pixel pen on pixel centres, so the border stays inside the
    // widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

Tile::Tile(QString picture, const QColor& colour) : m_colour(colour), m_picture(std::move(picture)) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Repaints the tile as the mouse enters or leaves, which isLit() needs to show.
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

QSize Tile::sizeHint() const {
    return {12 * em(), 2 * em()};
}

void Tile::drawPicture(QPainter& painter, const QRect& place, const QColor& colour) const {
    QPixmap pixmap = ui::drawnPicture(m_picture, place.size(), devicePixelRatioF());
    if (pixmap.isNull())
        return;
    QPainter tint(&pixmap);
    // SourceIn keeps the picture's transparency and replaces its colours, so one drawing serves
    // any tile colour.
    tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
    tint.fillRect(pixmap.rect(), colour);
    tint.end();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(place, pixmap);
}

/// Before the window manager hands the program the keyboard, the tile that is to take it shows so already.
bool Tile::showsFocus() const {
    return hasFocus() || (!QApplication::activeWindow() && window()->focusWidget() == this);
}

void Tile::drawFocus(QPainter& painter, const QColor& colour) const {
    if (!showsFocus())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 2));
    painter.setBrush(Qt::NoBrush);
    // Half of the two pixel pen falls outside the line; the inset of 1 keeps it from being cut
    // off.
    painter.drawRoundedRect(rect().adjusted(1, 1, -1, -1), em() * 0.35, em() * 0.35);
}

void Tile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setOpacity(isEnabled() ? 1 : 0.4);
    if (isLit() || showsFocus())
        fillRounded(painter, rect(), em() * 0.35, translucent(m_colour, isDown() ? 0.2 : 0.09));
    const QRect badge = square({qRound(em() * 1.35), height() / 2}, std::min(qRound(em() * 1.9), height()));
    fillRounded(painter, badge, em() * 0.35, translucent(m_colour, 0.12));
    // For an even side QRect::center() lies one pixel short: at an em of 20, a badge of 38 around
    // x 27 covers 8 to 45 and reports 26. The added point brings the picture back to 27.
    drawPicture(painter, square(badge.center() + QPoint(1, 1), qRound(em() * 1.375)), m_colour);
    painter.setPen(colour::ink);
    painter.drawText(rect().adjusted(badge.right() + qRound(em() * 0.65), 0, 0, 0), Qt::AlignVCenter, text());
    drawFocus(painter, m_colour);
}

// A held Enter clicks once, as repeats are dropped. An arrow with no neighbour leaves the focus
// alone, and other keys, the blank among them, go to the base class.
void Tile::keyPressEvent(QKeyEvent* event) {
    static const std::map<int, QPoint> directions{
        {Qt::Key_Left, {-1, 0}}, {Qt::Key_Right, {1, 0}}, {Qt::Key_Up, {0, -1}}, {Qt::Key_Down, {0, 1}}};
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (!event->isAutoRepeat())
            click();
    } else if (const auto direction = directions.find(event->key()); direction != directions.end()) {
        if (Tile* next = neighbour(direction->second))
            next->setFocus(Qt::TabFocusReason);
    } else {
        QAbstractButton::keyPressEvent(event);
    }
}

/// The nearest tile that lies wholly in that direction; straying sideways counts more than going far.
Tile* Tile::neighbour(QPoint direction) const {
    constexpr int sidewaysWeight = 3;
    const QPoint from = placeIn(*window(), *this).center();
    Tile* nearest = nullptr;
    int leastDistance = INT_MAX;
    // Going right, a centre 100 ahead and 30 aside scores 100 + 3 * 30 = 190 and loses to one 150
    // straight ahead. A candidate's centre must lie beyond this tile's own edge, which also rules
    // out the tile itself. On a tie the first one found stays.
    for (Tile* tile : window()->findChildren<Tile*>()) {
        const QPoint step = placeIn(*window(), *tile).center() - from;
        const int ahead = QPoint::dotProduct(step, direction);
        const int distance = ahead + sidewaysWeight * (step - direction * ahead).manhattanLength();
        const int ownReach = (direction.x() ? width() : height()) / 2;
        if (tile->isVisible() && tile->isEnabled() && tile->focusPolicy() & Qt::TabFocus && ahead > ownReach &&
            distance < leastDistance) {
            nearest = tile;
            leastDistance = distance;
        }
    }
    return nearest;
}

Station::Station(Ends ends, QString title, QString picture, const QColor& colour)
    : Tile(std::move(picture), colour), m_ends(ends), m_title(std::move(title)) {}

QSize Station::sizeHint() const {
    return {16 * em(), 5 * em()};
}

// Runs from the bottom left corner round by the top. The first station has no notch on the left,
// the last no point on the right. At an em of 20 and 320 by 100 pixels, the box spans 8 to 312,
// the notch reaches in to x 36 and the point starts at x 284.
QPainterPath Station::outline() const {
    const double rounding = em() * 0.4; // the pen that rounds the corners lies half outside
    const QRectF box = QRectF(rect()).adjusted(rounding, rounding, -rounding, -rounding);
    const double tip = em() * 1.4;
    QPolygonF corners{box.bottomLeft()};
    if (!m_ends.isFirst)
        corners << QPointF(box.left() + tip, box.center().y());
    corners << box.topLeft();
    if (m_ends.isLast)
        corners << box.topRight() << box.bottomRight();
    else
        corners << box.topRight() - QPointF(tip, 0) << QPointF(box.right(), box.center().y())
                << box.bottomRight() - QPointF(tip, 0);
    QPainterPath path;
    path.addPolygon(corners);
    path.closeSubpath();
    return path;
}

void Station::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // isDown() is tested before isLit(), which is true for a pressed station too. A factor of 90
    // darkens, and 100 leaves the colour as it is.
    const QColor base = !isEnabled() ? QColor(0xaa, 0xb4, 0xc2) : m_colour.lighter(isDown() ? 90 : isLit() ? 115 : 100);
    QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
    gradient.setColorAt(0, base);
    gradient.setColorAt(1, base.lighter(isEnabled() ? 120 : 100));
    painter.setPen(QPen(gradient, em() * 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(gradient);
    painter.drawPath(outline());
    if (showsFocus())
        painter.strokePath(outline(), QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));

    const QRect picture = square({qRound(em() * 4.1), height() / 2}, qRound(em() * 2.75));
    drawPicture(painter, picture, Qt::white);
    const int left = picture.right() + em();
    painter.setPen(Qt::white);
    painter.drawText(QPoint(left, height() / 2 + qRound(em() * 1.6)), text());
    // Set after the caption is drawn, which needs the plain font.
    painter.setFont(scaled(font(), 1.75, QFont::Bold));
    painter.drawText(QPoint(left, height() / 2), m_title);
}

QuickIcon::QuickIcon(QLabel& caption, QString picture, QString hoverPicture)
    : Tile(std::move(picture), Qt::white), m_hoverPicture(std::move(hoverPicture)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // paintEvent() does not draw this text; the caption label shows it.
    setText(caption.text());
    setTextColour(caption, Qt::white);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 2);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(&caption, 0, Qt::AlignHCenter | Qt::AlignBottom);
}

QSize QuickIcon::sizeHint() const {
    return {qRound(em() * 3.9), qRound(em() * 3.9)};
}

void QuickIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setOpacity(isEnabled() ? 1 : 0.4);
    const QRect picture = square({width() / 2, qRound(em() * 1.35)}, qRound(em() * 1.625));
    if (isLit())
        fillRounded(painter, rect(), em() * 0.35, translucent(Qt::white, isDown() ? 0.3 : 0.16));
    // The site's picture is looked up only while the icon is lit, and it keeps its own colours.
    // Without one the white tinted picture stays.
    if (const auto sitePicture = isLit() ? rt::findFile(m_hoverPicture) : std::nullopt)
        painter.drawPixmap(picture, QPixmap(*sitePicture));
    else
        drawPicture(painter, picture, Qt::white);
    drawFocus(painter, Qt::white);
}

PictureSlot::PictureSlot(const QString& name, double ems) : m_ems(ems) {
    setObjectName(name);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    hide();
}

// m_path keeps the path asked for even when no file is found, so picture() still returns it while
// the slot is hidden. The size hint follows the picture's shape, hence updateGeometry().
void PictureSlot::setPicture(const QString& path) {
    m_path = path;
    const auto file = rt::findFile(path);
    m_pixmap = file ? pictureFrom(*file) : QPixmap();
    setHidden(m_pixmap.isNull());
    updateGeometry();
    update();
}

QSize PictureSlot::sizeHint() const {
    constexpr int widestShape = 5; // times its height
    // At a font of 20 pixels and 3 ems the room is 300 by 60. A picture of 400 by 100 becomes 240
    // by 60, while one of 1000 by 100 meets the width first and becomes 300 by 30.
    const int high = qRound(fontInfo().pixelSize() * m_ems);
    return m_pixmap.size().scaled(widestShape * high, high, Qt::KeepAspectRatio);
}

void PictureSlot::paintEvent(QPaintEvent*) {
    // Scaled in device pixels and then marked with the ratio: at ratio 2, a slot 60 high gets up
    // to 120 rows of pixels, drawn in a height of 60.
    QPixmap fitted = m_pixmap.scaled(size() * devicePixelRatioF(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    fitted.setDevicePixelRatio(devicePixelRatioF());
    QPainter(this).drawPixmap(0, 0, fitted);
}

} // namespace shell
