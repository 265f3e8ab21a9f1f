// The drawn parts of the main screen. Each measures itself in its font, so the whole screen scales with that font.
#pragma once

#include <QAbstractButton>
#include <QLabel>

namespace shell {

namespace colour {
inline const QColor page{0xee, 0xf2, 0xf7};
inline const QColor navy{0x14, 0x31, 0x57};
inline const QColor blue{0x1f, 0x5f, 0xa8};
inline const QColor teal{0x0e, 0x77, 0x86};
inline const QColor amber{0xb0, 0x60, 0x10};
inline const QColor green{0x2b, 0x7a, 0x45};
inline const QColor slate{0x46, 0x5a, 0x75};
inline const QColor ink{0x1d, 0x27, 0x35};
inline const QColor faint{0x66, 0x74, 0x87};
} // namespace colour

QFont scaled(QFont font, double factor, QFont::Weight weight = QFont::Normal);
void setTextColour(QWidget& widget, const QColor& colour);

/// The dark band at the head of a window.
class Band : public QWidget {
protected:
    void paintEvent(QPaintEvent* event) override;
};

/// A white card with rounded corners.
class Card : public QWidget {
protected:
    void paintEvent(QPaintEvent* event) override;
};

/// Something to click, or to press with Enter or the blank; the arrow keys go to its neighbours on the screen.
class Tile : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(QString caption READ text WRITE setText)

public:
    /// `picture` is a name for ui::picture.
    Tile(QString picture, const QColor& colour);

    QSize sizeHint() const override;

protected:
    int em() const { return fontInfo().pixelSize(); }
    bool isLit() const { return isEnabled() && (underMouse() || isDown()); }
    void drawPicture(QPainter& painter, const QRect& place, const QColor& colour) const;
    bool showsFocus() const;
    void drawFocus(QPainter& painter, const QColor& colour) const;

    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    const QColor m_colour;

private:
    Tile* neighbour(QPoint direction) const;

    const QString m_picture;
};

/// A station on the road from quotation to receipt: a large arrow that points to the next one.
class Station : public Tile {
public:
    struct Ends {
        bool isFirst;
        bool isLast;
    };
    Station(Ends ends, QString title, QString picture, const QColor& colour);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPainterPath outline() const;

    const Ends m_ends;
    const QString m_title;
};

/// A picture above a caption, on the band. A site's `hoverPicture` shows while the mouse is on it.
class QuickIcon : public Tile {
public:
    QuickIcon(QLabel& caption, QString picture, QString hoverPicture);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QString m_hoverPicture;
};

/// A branding picture, as high as `ems` of the font. It is hidden while it has none.
class PictureSlot : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(QString picture READ picture WRITE setPicture)

public:
    PictureSlot(const QString& name, double ems);

    const QString& picture() const { return m_path; }
    void setPicture(const QString& path);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const double m_ems;
    QString m_path;
    QPixmap m_pixmap;
};

} // namespace shell
