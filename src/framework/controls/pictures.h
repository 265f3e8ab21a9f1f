// The controls that show pictures: the frame itself, `getimage` for a path and `getphoto` for a stored picture.
#pragma once

#include "framework/controls/box.h"

#include <QFrame>

class QFileSystemWatcher;

namespace ui {

class PictureFrame : public QFrame {
public:
    explicit PictureFrame(Qt::AspectRatioMode fit);

    /// A path as users type it. One that names no readable picture leaves the frame empty, with a remark.
    void showFile(const QString& path);
    void showImage(const QImage& image);
    const QImage& image() const { return m_image; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const Qt::AspectRatioMode m_fit;
    QString m_path;
    QImage m_image;
};

/// Opens in the folder of the picture `start`. Empty when the user cancels.
QString choosePicture(const QString& filter, const QString& start = {});
inline const QString jpgFiles = "JPG (*.jpg *.jpeg *.JPG *.JPEG);;* (*)";

/// A picture above the box that holds its path and the button that chooses it. The file stays outside the database.
class ImageField : public QWidget {
public:
    ImageField(FormSet& form, const db::Column& pathField, Qt::AspectRatioMode fit);
    /// The caption of the box of the path.
    static QString pathCaption();

    /// On the picture or its path, where F2 and the menu key run them too. They work in every mode.
    ImageField& onDoubleClick(Action action);
    ImageField& onRightClick(Action action);

    PictureFrame& frame;
    Box& path;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    Action committing(Action action) const;

    Action m_onDoubleClick;
    Action m_onRightClick;
};
ImageField& getimage(FormSet& form, const db::Column& pathField, Qt::AspectRatioMode fit = Qt::IgnoreAspectRatio);

/// How the windows that show one picture large draw it, as the settings say.
Qt::AspectRatioMode largePictureFit();

/// A picture that is kept in a memo field of the current row, as Base64 text.
class PhotoField : public QWidget {
public:
    /// The form must use a buffer over the field's table.
    PhotoField(FormSet& form, const db::Memo& field);

    PictureFrame& frame;

private:
    QByteArray contents() const;
    void load(const QString& file);
    void editOutside();

    FormSet& m_form;
    db::Buffer& m_buffer;
    const db::Memo& m_field;
    QFileSystemWatcher* m_editedFile = nullptr;
};
PhotoField& getphoto(FormSet& form, const db::Memo& field);

} // namespace ui
