// How the program looks: font, colours and pictures.
#pragma once

#include <QColor>
#include <QIcon>

class QWidget;

namespace ui {

/// Begins on other cores what the first window would wait for: Qt's plugin for an X display, with the libraries that it
/// needs, and the desktop's font configuration. A program calls it before it makes its QApplication, which meanwhile
/// starts up.
void prepareAhead();

/// Sets the style, font and palette of the whole application. Call it once, before the first window. It waits for
/// `prepareAhead` to finish.
void applyLook();

/// The picture that a screen names ("zqsave.bmp"): the site's own from jpg/ when it is there, else the theme's.
/// Any other name is taken as an icon of the theme ("document-save").
QIcon picture(const QString& name);
/// The picture drawn at that size, as `picture(name).pixmap(size, ratio)` draws it. A theme's icon is drawn from its
/// SVG, which costs more than the rest of a screen of tiles, so each is drawn once for a version of the theme and
/// kept in the user's cache folder for the starts that follow.
QPixmap drawnPicture(const QString& name, QSize size, qreal ratio);

/// Makes a text or number editor read-only and tints it, or the reverse.
void showReadOnly(QWidget& editor, bool readOnly);

/// The room that `places` Big5 places take in the widget's font.
int widthOf(const QWidget& widget, int places);

namespace colour {
inline const QColor currentRow{128, 255, 255}; ///< of a pick list
inline const QColor currentLine{226, 240, 253};
inline const QColor readOnly{243, 245, 248};
inline const QColor accent{31, 95, 168};
} // namespace colour

} // namespace ui
