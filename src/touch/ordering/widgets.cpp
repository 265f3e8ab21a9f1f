/*
 * Paints the touch buttons and the pager of the ordering screens and turns touches into choices. A
 * face holds no data of its own beyond where its caption was last drawn: it reads its record from
 * the grid whenever it paints or refreshes. A touch runs touched(), and in a grid that chooses one
 * it then marks the pressed button and refreshes the faces of that grid in the window. Pictures
 * come from the site's files where these load, otherwise they are drawn here.
 */
#include "touch/ordering/widgets.h"

#include "touch/ordering/common.h"

#include <QFile>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace touch {

// Red lies in the lowest byte and blue in the third, the reverse of Qt's own packed order: 255
// gives red, 16711680 gives blue. Bits above the third byte are ignored.
QColor colourOf(int rgb) {
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

namespace {

/// The selection picture: a green frame round the button with a tick in its corner.
void drawSelection(QPainter& painter, const QRectF& box) {
    // The frame grows with the button but never falls below 2: a height of 96 gives 4, a height of
    // 40 gives 2.
    painter.setPen(QPen(QColor(30, 150, 60), std::max(2.0, box.height() / 24)));
    painter.setBrush(QColor(30, 150, 60, 40));
    painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 5, 5);
    const double side = std::min(box.width(), box.height()) / 4;
    const QRectF corner(box.right() - side - 5, box.top() + 5, side, side);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(30, 150, 60));
    painter.drawEllipse(corner);
    // The tick's points are fractions of the disc's side, so it keeps its form at each size.
    painter.setPen(QPen(Qt::white, std::max(1.5, side / 7), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygonF{QPointF(corner.left() + side * 0.25, corner.center().y()),
                                   QPointF(corner.left() + side * 0.43, corner.bottom() - side * 0.28),
                                   QPointF(corner.right() - side * 0.22, corner.top() + side * 0.3)});
}

/// The printed mark of a table: an open book.
void drawBook(QPainter& painter, const QRectF& box) {
    // The spine starts a fifth of the height below the outer corners, and both pages share its two
    // points, which makes them meet without a gap.
    const QPointF spineTop(box.center().x(), box.top() + box.height() * 0.2);
    const QPointF spineFoot(box.center().x(), box.bottom());
    painter.setPen(QPen(QColor(120, 60, 20), 1));
    painter.setBrush(QColor(250, 240, 210));
    painter.drawPolygon(
        QPolygonF{spineTop, QPointF(box.left(), box.top()), QPointF(box.left(), box.bottom() - 2), spineFoot});
    painter.drawPolygon(
        QPolygonF{spineTop, QPointF(box.right(), box.top()), QPointF(box.right(), box.bottom() - 2), spineFoot});
}

/// A picture that is missing: a small framed landscape.
void drawLandscape(QPainter& painter, const QRectF& box) {
    painter.setPen(QPen(QColor(110, 110, 110), 1));
    painter.setBrush(QColor(235, 242, 250));
    painter.drawRect(box);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(240, 180, 40));
    // The sun's centre lies 1.6 radii in from the top and right edges. In a box 60 high the radius
    // is 12 and the centre 19.2 in, which leaves 7.2 clear.
    const double sun = box.height() / 5;
    painter.drawEllipse(QPointF(box.right() - sun * 1.6, box.top() + sun * 1.6), sun, sun);
    painter.setBrush(QColor(80, 150, 90));
    painter.drawPolygon(QPolygonF{
        QPointF(box.left(), box.bottom()), QPointF(box.left() + box.width() * 0.35, box.top() + box.height() * 0.45),
        QPointF(box.left() + box.width() * 0.6, box.top() + box.height() * 0.7),
        QPointF(box.left() + box.width() * 0.75, box.top() + box.height() * 0.55), QPointF(box.right(), box.bottom())});
}

} // namespace

// A relative name is looked up in the jpg folder under the current directory. A file that exists
// but can't be read falls through to the drawing, as a missing one does. A stored picture keeps
// its proportions and may be narrower or lower than the size asked for; a drawn one has exactly
// that size.
QPixmap picture(const QString& name, QSize size) {
    const QString site = QDir::isAbsolutePath(name) ? name : QDir::current().filePath("jpg/" + name);
    if (!name.isEmpty() && QFile::exists(site)) {
        const QPixmap stored(site);
        if (!stored.isNull())
            return stored.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    QPixmap drawn(size);
    // A new pixmap has undefined content, so it is cleared before anything is drawn on it.
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(drawn.rect()).adjusted(2, 2, -2, -2);
    if (name.startsWith("tselect")) {
        // Takes the whole area instead of the inset box, because drawSelection insets its frame
        // itself.
        drawSelection(painter, QRectF(drawn.rect()));
        return drawn;
    }
    if (name.startsWith("zqbook")) {
        drawBook(painter, box);
        return drawn;
    }
    // Only the prefix counts, whatever the extension. An empty or unknown name ends as the
    // landscape.
    const bool named = name.startsWith("zqback") || name.startsWith("zqnext") || name.startsWith("zqpoint");
    if (!named) {
        drawLandscape(painter, box);
        return drawn;
    }
    QPainterPath path;
    if (name.startsWith("zqback")) {
        path.moveTo(box.right(), box.top());
        path.lineTo(box.left(), box.center().y());
        path.lineTo(box.right(), box.bottom());
    } else if (name.startsWith("zqnext")) {
        path.moveTo(box.left(), box.top());
        path.lineTo(box.right(), box.center().y());
        path.lineTo(box.left(), box.bottom());
    } else {
        path.addEllipse(box);
    }
    path.closeSubpath();
    const QColor colour = name.startsWith("zqpoint") ? QColor(220, 40, 40) : QColor(40, 90, 170);
    painter.fillPath(path, colour);
    return drawn;
}

// Keeps the grid and a number counted from 1, not the record, so the grid must outlive the face.
ButtonFace::ButtonFace(Grid& grid, int n, QWidget* parent) : QFrame(parent), m_grid(grid), m_n(n) {
    setMinimumSize(80, 56);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setCursor(Qt::PointingHandCursor);
    refreshFace();
}

// refreshPictures comes first, so that the visibility and the repaint go by the record as it
// leaves it. Call this after changing a record, since the face doesn't notice the change by
// itself.
void ButtonFace::refreshFace() {
    refreshPictures(m_grid[m_n]);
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
    // A back colour of 0 means none set and takes the palette's button colour, whereas a fore
    // colour of 0 is plain black.
    painter.setBrush(s.backColor ? colourOf(s.backColor) : palette().button().color());
    painter.drawRoundedRect(box, 6, 6);
    QFont font = this->font();
    if (!s.fontName.isEmpty())
        font.setFamily(s.fontName);
    if (s.fontSize > 0)
        font.setPointSize(s.fontSize);
    // Arial is set after the record's own font and so overrides its family, while the record's
    // size stays.
    const bool arial = arialInEnglish() && englishMode();
    if (arial)
        font.setFamily("Arial");
    painter.setFont(font);
    painter.setPen(colourOf(s.foreColor));
    const QString price = priceLine();
    // With a price line the caption gives up the bottom third, where the price is drawn below. A
    // box 60 high leaves the caption everything above 40, less the margin of 4.
    QRectF captionBox = box.adjusted(6, 4, -6, price.isEmpty() ? -4 : -box.height() / 3);
    if (s.image1Shown) {
        // The picture takes at most a third of the width: a box of 76 by 52 gives min(44, 25.3),
        // so 25, and the caption then starts 33 from the left edge. At 8 or less the picture is
        // left out and the caption keeps its full width.
        const int side = int(std::min(box.height() - 8, box.width() / 3));
        if (side > 8) {
            const QPixmap image = picture(s.image1, {side, side});
            painter.drawPixmap(QPointF(box.left() + 4, box.center().y() - image.height() / 2.0), image);
            captionBox.setLeft(box.left() + 8 + side);
        }
    }
    QRectF drawn;
    painter.drawText(captionBox, Qt::AlignCenter | Qt::TextWordWrap, s.caption, &drawn);
    // Remembers the rectangle the text really took, not the box it was offered, for the hit test
    // in mouseReleaseEvent. It is as old as the last paint.
    m_caption = drawn.toAlignedRect();
    if (!price.isEmpty()) {
        QFont small = this->font();
        if (arial)
            small.setFamily("Arial");
        // Two points below the caption, but at least 8. A font sized in pixels reports -1 and
        // therefore also ends at 8.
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
    // Drawn last, so that it lies over the caption and the price.
    if (s.selimgShown)
        painter.drawPixmap(box.topLeft(), picture("tselect.png", box.size().toSize()));
}

// The choice falls on release, so sliding off the button before letting go cancels it.
void ButtonFace::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    // In this mode a touch on the caption's text only sinks the button and touched() isn't run; a
    // touch beside the text goes on as usual.
    if (captionOnlySinks() && m_caption.contains(event->position().toPoint())) {
        m_grid[m_n].specialEffect = 1;
        refreshFace();
        return;
    }
    if (!choosesOne())
        return touched();
    // touched() may destroy this face, after which no member may be read. The guarded pointer
    // turns null in that case and the marking is skipped. Otherwise button 2 of 3 leaves the
    // effects 0, 1, 0.
    const QPointer<ButtonFace> alive = this;
    touched();
    if (!alive)
        return;
    // What the press filled is drawn already; only the marks of this grid's buttons change.
    for (int n = 1; n <= m_grid.count(); ++n)
        m_grid[n].specialEffect = n == m_n ? 1 : 0;
    // A face has no meta-object of its own, so that a search by the type of a face would give every frame.
    for (QFrame* frame : window()->findChildren<QFrame*>())
        if (auto* face = dynamic_cast<ButtonFace*>(frame); face && &face->grid() == &m_grid)
            face->refreshFace();
}

// Mode 0 picks a size and 1 a seasoning; any other value counts as a part of a set meal.
void gmenubtns::touched() {
    if (state().pmode == 0)
        pickSize(m_host, m_n);
    else if (state().pmode == 1)
        pickSeasoning(m_host, m_n);
    else
        pickPart(m_host, m_n);
}

// Outside mode 0 a zero price shows nothing. An add-on of 10 with quantity 2 and no decimals gives
// "+10  X2", and without the add-on just "X2". An empty result lets paintEvent give the caption
// the whole height.
QString gmenubtns::priceLine() const {
    const ButtonState& s = state();
    QString text = s.pmode == 0 ? priceText(s.pprice)
                                : (s.pprice.isZero() ? QString()
                                                     : "+" + s.pprice.rounded(places().price).toString(places().price));
    if (!s.pqty.isZero())
        text += (text.isEmpty() ? "" : "  ") + QString("X") + s.pqty.toString(places().quantity);
    return text;
}

// Sets icons and connections only; the captions and the visibility wait for refreshFace. The
// buttons are children of this frame, which deletes them.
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
        // Set in both languages, so that leaving English also takes the bold away again.
        font.setBold(inEnglish);
        button->setFont(font);
    }
    setVisible(m_pager.visible);
}

} // namespace touch
