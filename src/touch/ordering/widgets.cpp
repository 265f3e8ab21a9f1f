#include "touch/ordering/widgets.h"

#include "touch/ordering/common.h"

#include <QFile>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace touch {

QColor colourOf(int rgb) {
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

QPixmap picture(const QString& name, QSize size) {
    const QString site = QDir::current().filePath("jpg/" + name);
    if (QFile::exists(site))
        return QPixmap(site).scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPixmap drawn(size);
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(drawn.rect()).adjusted(2, 2, -2, -2);
    QPainterPath path;
    if (name.startsWith("zqback")) {
        path.moveTo(box.right(), box.top());
        path.lineTo(box.left(), box.center().y());
        path.lineTo(box.right(), box.bottom());
    } else if (name.startsWith("zqnext")) {
        path.moveTo(box.left(), box.top());
        path.lineTo(box.right(), box.center().y());
        path.lineTo(box.left(), box.bottom());
    } else if (name.startsWith("zqpoint")) {
        path.addEllipse(box);
    } else {
        path.addRoundedRect(box, 3, 3);
    }
    path.closeSubpath();
    const QColor colour = name.startsWith("zqpoint") ? QColor(220, 40, 40) : QColor(40, 90, 170);
    painter.fillPath(path, colour);
    return drawn;
}

ButtonFace::ButtonFace(Grid& grid, int n, QWidget* parent) : QFrame(parent), m_grid(grid), m_n(n) {
    setMinimumSize(80, 56);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setCursor(Qt::PointingHandCursor);
    refreshFace();
}

void ButtonFace::refreshFace() {
    setVisible(state().visible);
    update();
}

void ButtonFace::paintEvent(QPaintEvent*) {
    const ButtonState& s = state();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
    const bool sunken = s.specialEffect == 1 || s.pselect;
    painter.setPen(QPen(sunken ? QColor(60, 60, 60) : QColor(150, 150, 150), sunken ? 3 : 1));
    painter.setBrush(s.backColor ? colourOf(s.backColor) : palette().button().color());
    painter.drawRoundedRect(box, 6, 6);
    QFont font = this->font();
    if (!s.fontName.isEmpty())
        font.setFamily(s.fontName);
    if (s.fontSize > 0)
        font.setPointSize(s.fontSize);
    const bool arial = arialInEnglish() && englishMode();
    if (arial)
        font.setFamily("Arial");
    painter.setFont(font);
    painter.setPen(colourOf(s.foreColor));
    const QString price = priceLine();
    QRectF captionBox = box.adjusted(6, 4, -6, price.isEmpty() ? -4 : -box.height() / 3);
    QRectF drawn;
    painter.drawText(captionBox, Qt::AlignCenter | Qt::TextWordWrap, s.caption, &drawn);
    m_caption = drawn.toAlignedRect();
    if (!price.isEmpty()) {
        QFont small = this->font();
        if (arial)
            small.setFamily("Arial");
        small.setPointSize(std::max(8, font.pointSize() - 2));
        painter.setFont(small);
        painter.setPen(colourOf(s.noteColor));
        painter.drawText(box.adjusted(6, box.height() * 2 / 3, -6, -2), Qt::AlignCenter, price);
    }
    if (showsCheck()) {
        const QRectF tick(box.left() + 6, box.top() + 6, 16, 16);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::white);
        painter.drawRect(tick);
        if (s.pselect) {
            painter.setPen(QPen(QColor(20, 120, 20), 3));
            painter.drawLine(tick.left() + 3, tick.center().y(), tick.center().x(), tick.bottom() - 3);
            painter.drawLine(tick.center().x(), tick.bottom() - 3, tick.right() - 2, tick.top() + 3);
        }
    }
}

void ButtonFace::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    if (captionOnlySinks() && m_caption.contains(event->position().toPoint())) {
        m_grid[m_n].specialEffect = 1;
        update();
        return;
    }
    touched();
}

void gmenubtns::touched() {
    if (state().pmode == 0)
        pickSize(m_host, m_n);
    else if (state().pmode == 1)
        pickSeasoning(m_host, m_n);
    else
        pickPart(m_host, m_n);
}

QString gmenubtns::priceLine() const {
    const ButtonState& s = state();
    QString text = s.pmode == 0 ? priceText(s.pprice)
                                : (s.pprice.isZero() ? QString()
                                                     : "+" + s.pprice.rounded(places().price).toString(places().price));
    if (!s.pqty.isZero())
        text += (text.isEmpty() ? "" : "  ") + QString("X") + s.pqty.toString(places().quantity);
    return text;
}

PagerFace::PagerFace(Pager& pager, QWidget* parent) : QFrame(parent), m_pager(pager) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    backbtn = new QPushButton(this);
    nextbtn = new QPushButton(this);
    backbtn->setObjectName("backbtn");
    nextbtn->setObjectName("nextbtn");
    for (QPushButton* button : {backbtn, nextbtn}) {
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        button->setIconSize({18, 18});
        row->addWidget(button);
    }
    backbtn->setIcon(picture("zqback.bmp", {18, 18}));
    nextbtn->setIcon(picture("zqnext.bmp", {18, 18}));
    connect(backbtn, &QPushButton::clicked, this, [this] { page(PageStep::Back); });
    connect(nextbtn, &QPushButton::clicked, this, [this] { page(PageStep::Next); });
}

void PagerFace::refreshFace() {
    const bool inEnglish = english() && englishMode();
    backbtn->setText(inEnglish ? "PgUp" : "上頁");
    nextbtn->setText(inEnglish ? "PgDn" : "下頁");
    for (QPushButton* button : {backbtn, nextbtn}) {
        QFont font = button->font();
        if (inEnglish)
            font.setFamily("Arial");
        font.setBold(inEnglish);
        button->setFont(font);
    }
    setVisible(m_pager.visible);
}

} // namespace touch
