/*
 * Draws one table of the map as a button and turns a left-button release into a command. The
 * button stores just its key: `refreshFace` and `paintEvent` look the state up in the host's
 * `tablectn` at each call, so a change shows after `refreshFace` has run. A release goes to
 * `touched` or `touchedFrame`, which the simple table button overrides.
 */
#include "touch/tablemap/widgets.h"

#include "touch/ordering/widgets.h"

#include <QMouseEvent>
#include <QPainter>

namespace touch {

tablebtn::tablebtn(TableMapHost& host, int key, QWidget* parent) : QFrame(parent), m_host(host), m_key(key) {
    setObjectName("Tablebtn" + QString::number(key));
    setCursor(Qt::PointingHandCursor);
    refreshFace();
}

void tablebtn::refreshFace() {
    const auto found = m_host.tablectn.find(m_key);
    setVisible(found != m_host.tablectn.end() && found->second.visible);
    if (found != m_host.tablectn.end())
        setGeometry(found->second.place.toRect());
    update();
}

void tablebtn::paintEvent(QPaintEvent*) {
    const auto found = m_host.tablectn.find(m_key);
    if (found == m_host.tablectn.end())
        return;
    const TableState& s = found->second;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
    // Curvature 0 gives square corners and 99 a radius of half the shorter side: a box 60 high and
    // 100 wide gets 30.
    const double radius = std::min(box.width(), box.height()) / 2 * std::clamp(s.curvature, 0, 99) / 99.0;
    painter.setPen(s.borderWidth > 0 ? QPen(colourOf(s.borderColor), s.borderWidth) : QPen(QColor(90, 90, 90), 1));
    painter.setBrush(colourOf(s.shapeColor));
    painter.drawRoundedRect(box, radius, radius);
    QFont font = this->font();
    if (!s.fontName.isEmpty())
        font.setFamily(s.fontName);
    if (s.fontSize > 0)
        font.setPointSize(s.fontSize);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const double line = QFontMetricsF(font).height() + 1;
    QStringList lines{s.tbname, s.tbintime};
    if (!s.compact)
        lines << s.tbinpno << s.tbnowcond;
    // Blank lines at the end are dropped so that the rest stays centred; a blank line in the
    // middle keeps its place, which keeps index 3 the state line below.
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    double top = box.center().y() - line * double(lines.size()) / 2;
    for (int i = 0; i < lines.size(); ++i, top += line) {
        painter.setFont(i == 0 ? font : this->font());
        painter.setPen(i == 3 ? colourOf(s.tbnowcondColor) : QColor(Qt::black));
        painter.drawText(QRectF(box.left() + 4, top, box.width() - 8, line), Qt::AlignCenter, lines[i]);
    }
    if (s.timebar > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(230, 140, 30));
        // The bar moves in by 60 percent of the corner radius, and its length is cut to the width
        // left between the two insets.
        const double inset = std::min(box.width(), box.height()) / 2 * std::clamp(s.curvature, 0, 99) / 99.0 * 0.6;
        painter.drawRect(QRectF(box.left() + inset, box.bottom() - 9, std::min(s.timebar, box.width() - 2 * inset), 5));
    }
    const QSize light(12, 12);
    if (s.notelight)
        painter.drawPixmap(int(box.right()) - 14, int(box.top()) + 2, picture("zqpoint.gif", light));
    if (s.notelight2)
        painter.drawPixmap(int(box.right()) - 28, int(box.top()) + 2, picture("zqpoint.gif", light));
    if (s.prnlight)
        painter.drawPixmap(int(box.left()) + 2, int(box.top()) + 2, picture("zqbook1.gif", light));
}

void tablebtn::mouseReleaseEvent(QMouseEvent* event) {
    // A finger that slides off the button before the release cancels the touch.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    if (execbtnRect().contains(event->position().toPoint()))
        touched();
    else
        touchedFrame();
}

} // namespace touch
