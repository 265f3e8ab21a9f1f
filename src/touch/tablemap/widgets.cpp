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
    const double line = QFontMetricsF(font).height();
    painter.drawText(QRectF(box.left(), box.top() + 4, box.width(), line), Qt::AlignCenter, s.tbname);
    painter.setFont(this->font());
    painter.drawText(QRectF(box.left(), box.top() + 4 + line, box.width(), line), Qt::AlignCenter, s.tbintime);
    if (!s.compact) {
        painter.drawText(QRectF(box.left(), box.top() + 4 + 2 * line, box.width(), line), Qt::AlignCenter, s.tbinpno);
        painter.drawText(QRectF(box.left(), box.top() + 4 + 3 * line, box.width(), line), Qt::AlignCenter, s.tbnowcond);
    }
    if (s.timebar > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(230, 140, 30));
        painter.drawRect(QRectF(box.left() + 4, box.bottom() - 7, std::min(s.timebar, box.width() - 8), 4));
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
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        touchTable(m_host, m_key);
}

} // namespace touch
