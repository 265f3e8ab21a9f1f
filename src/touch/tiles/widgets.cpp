/*
 * Draws the goods tiles and turns mouse releases into tile actions. TileFace::refreshTile has the
 * tiles library work out a look from kind, properties and host and stores it; painting reads that
 * stored look alone, so a changed property shows after the next refreshTile, not at once. mgobj
 * paints nothing itself: it fills and hides child labels and boxes from a look it asks for on each
 * refresh, and it refreshes itself after a left touch.
 */
#include "touch/tiles/widgets.h"

#include "touch/ordering/widgets.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace touch {

namespace {

// Red sits in the lowest byte and blue in the third, the reverse of the usual 0xRRGGBB: 0xE0F0D0
// gives red 0xD0, green 0xF0 and blue 0xE0.
QColor rgb(int value) {
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

} // namespace

TileFace::TileFace(tiles::TileKind kind, const tiles::SalesHost* host, QWidget* parent)
    : QFrame(parent), m_kind(kind), m_host(host) {
    setFrameShape(QFrame::StyledPanel);
    setMinimumSize(100, 80);
}

void TileFace::refreshTile() {
    m_look = tiles::refreshTile(m_kind, properties, m_host);
    update();
}

void TileFace::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect area = rect().adjusted(3, 3, -3, -3);
    // A negative background stands for no colour of its own; 0 is a real colour, black.
    painter.fillRect(area, m_look.background >= 0 ? rgb(m_look.background) : QColor(0xF4, 0xF7, 0xFB));
    QFont font = painter.font();
    if (!m_look.fontName.isEmpty())
        font.setFamily(m_look.fontName);
    if (m_look.fontSize > 0)
        font.setPointSize(m_look.fontSize);
    painter.setFont(font);
    // Measured after setFont, so the strips grow with the tile's own font size.
    const int strip = painter.fontMetrics().height() + 6;
    // What is left above the price strip; the picture, code, label, name and time are all placed
    // within it.
    QRect body = area;
    if (m_look.shape1 || m_look.price)
        body.setBottom(area.bottom() - strip);
    if (m_look.image && !m_look.picture.isEmpty()) {
        QRect frame = body;
        if (m_look.name)
            frame.setBottom(body.bottom() - strip);
        // A picture that the site lacks is drawn in its place, as every touch class does.
        painter.drawPixmap(frame, picture(m_look.picture, frame.size()));
    }
    painter.setPen(Qt::black);
    if (!m_look.codeText.isEmpty())
        painter.drawText(body.adjusted(2, 2, -2, 0), Qt::AlignLeft | Qt::AlignTop, m_look.codeText.trimmed());
    if (m_look.label)
        painter.drawText(body.adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap, m_look.labelText.trimmed());
    if (m_look.name && !m_look.nameText.isEmpty()) {
        const QRect nameStrip(body.left(), body.bottom() - strip, body.width(), strip);
        // Drawn after the picture and partly see-through, so the name stays readable over it.
        painter.fillRect(nameStrip, QColor(255, 255, 255, 200));
        painter.drawText(nameStrip, Qt::AlignCenter, m_look.nameText.trimmed());
    }
    if (!m_look.timeText.isEmpty())
        painter.drawText(body.adjusted(4, 2, -4, 0), Qt::AlignRight | Qt::AlignTop, m_look.timeText + " 分");
    if (m_look.shape1 || m_look.price) {
        // QRect::bottom() is the last row inside the rectangle, so the + 1 makes this strip begin
        // just under body and end on the last row of area.
        const QRect priceStrip(area.left(), area.bottom() - strip + 1, area.width(), strip);
        if (m_look.shape1)
            painter.fillRect(priceStrip, QColor(0xFF, 0xF2, 0xCC));
        if (m_look.price) {
            painter.setPen(QColor(0xA0, 0x20, 0x20));
            painter.drawText(priceStrip.adjusted(4, 0, -6, 0), Qt::AlignRight | Qt::AlignVCenter, m_look.priceText);
        }
    }
}

void TileFace::mouseReleaseEvent(QMouseEvent* event) {
    // Sliding off the tile before letting go cancels the touch.
    if (!rect().contains(event->position().toPoint()))
        return;
    if (event->button() == Qt::RightButton)
        rightTouched();
    else if (event->button() == Qt::LeftButton)
        touched();
}

// Rows 0 and 1 go to m_goods, rows 2 and 3 to m_member, each caption with its box, so that
// refreshTile can hide a pair together. The boxes stay empty until the owner sets properties and
// calls refreshTile.
mgobj::mgobj(std::function<tiles::Lending(const tiles::LendingProperties&)> lend,
             std::function<bool(const tiles::LendingProperties&)> takeBack, QWidget* parent)
    : QFrame(parent), m_lend(std::move(lend)), m_takeBack(std::move(takeBack)) {
    setFrameShape(QFrame::StyledPanel);
    // Without this the Window colour that refreshTile puts in the palette would not be painted.
    setAutoFillBackground(true);
    auto* layout = new QGridLayout(this);
    const char* captions[] = {"貨號:", "貨名:", "會員:", "預計歸還:"};
    for (int i = 0; i < 4; ++i) {
        auto* caption = new QLabel(captions[i], this);
        caption->setObjectName(QString("Slabel%1").arg(i + 1));
        m_boxes[i] = new QLineEdit(this);
        m_boxes[i]->setObjectName(QString("Stextbox%1").arg(i + 1));
        m_boxes[i]->setEnabled(false);
        layout->addWidget(caption, i, 0);
        layout->addWidget(m_boxes[i], i, 1);
        (i < 2 ? m_goods : m_member).insert((i < 2 ? m_goods : m_member).end(), {caption, m_boxes[i]});
    }
}

void mgobj::refreshTile() {
    const tiles::LendingLook look = tiles::lendingLook(properties);
    m_boxes[0]->setText(look.goods.trimmed());
    m_boxes[1]->setText(look.name.trimmed());
    m_boxes[2]->setText(look.member);
    m_boxes[3]->setText(look.returning);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, look.opaque ? rgb(look.background) : QColor(Qt::transparent));
    setPalette(colours);
    for (QWidget* part : m_goods)
        part->setVisible(look.goodsShown);
    for (QWidget* part : m_member)
        part->setVisible(look.memberShown);
}

void mgobj::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    // The refresh follows whatever the outcome, so the tile shows properties as the call left
    // them.
    tiles::lendOrReturn(properties, m_lend, m_takeBack);
    refreshTile();
}

} // namespace touch
