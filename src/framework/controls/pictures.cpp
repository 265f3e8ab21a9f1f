/*
 * Shows pictures and lets users choose, replace or edit them. PictureFrame paints one image, or a
 * remark when it has none. ImageField stores a path and has its frame follow the box's value and
 * the form set's refreshes. PhotoField stores the picture itself as text in the current row:
 * load() checks a file, writes the memo and refreshes the form set, and that refresh brings the
 * new picture into the frame. Editing outside goes through a temporary copy, which a file watcher
 * feeds back into load().
 */
#include "framework/controls/pictures.h"

#include "framework/form/formset.h"
#include "framework/form/look.h"
#include "platform/os/desktop.h"
#include "platform/os/files.h"
#include "runtime/dialogs.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "runtime/temporary.h"
#include "runtime/workstation.h"

#include <QContextMenuEvent>
#include <QFileSystemWatcher>
#include <QImageReader>

namespace ui {
namespace {

/// Upright, and no larger than a screen can show, which also makes a camera's picture quick to read.
QImage readPicture(const QString& file) {
    constexpr QSize largest{2000, 2000};
    QImageReader reader(file);
    // Goes by the bytes, so a picture with the wrong file extension can still be read.
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    // True only when a side exceeds 2000: 4000 x 3000 is read as 2000 x 1500, while 1200 x 800
    // stays as it is. An unknown size is left alone too. The limit is square, so a picture that is
    // turned upright afterwards still fits.
    if (const QSize size = reader.size(); size.boundedTo(largest) != size)
        reader.setScaledSize(size.scaled(largest, Qt::KeepAspectRatio));
    return reader.read();
}

void stack(QWidget& holder, PictureFrame& frame, const Items& below) {
    auto* layout = new QVBoxLayout(&holder);
    layout->setContentsMargins({});
    layout->addWidget(&frame, 1);
    layout->addLayout(row(below).layout);
}

} // namespace

PictureFrame::PictureFrame(Qt::AspectRatioMode fit) : m_fit(fit) {
    setObjectName("Image1");
    setFrameShape(QFrame::StyledPanel);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void PictureFrame::showFile(const QString& path) {
    // Refreshes call this again and again; an unchanged path returns here, so the file is not read
    // each time.
    if (path.trimmed() == m_path)
        return;
    m_path = path.trimmed();
    const auto file = rt::findFile(m_path);
    // A missing file and an unreadable one both end as a null image, and the path kept above lets
    // paintEvent() tell them from an empty path.
    showImage(file ? readPicture(*file) : QImage());
}

void PictureFrame::showImage(const QImage& image) {
    m_image = image;
    update();
}

QSize PictureFrame::sizeHint() const {
    return {widthOf(*this, 28), widthOf(*this, 21)};
}

void PictureFrame::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(rect(), colour::readOnly);
    if (m_image.isNull()) {
        painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
        painter.drawText(rect(), Qt::AlignCenter,
                         m_path.isEmpty() ? rt::tr("無照片", "No picture")
                                          : rt::tr("無法讀取圖形檔", "Unreadable picture"));
    } else {
        // With proportions kept, a 400 x 300 picture in a 200 x 200 frame takes 200 x 150 and is
        // centred below; when they are ignored, it fills the frame.
        QRect place(QPoint(), m_image.size().scaled(contentsRect().size(), m_fit));
        place.moveCenter(contentsRect().center());
        // Scaled to device pixels so that it stays sharp: at a ratio of 1.5, a place of 200 x 150
        // gets an image of 300 x 225.
        painter.drawImage(
            place, m_image.scaled(place.size() * devicePixelRatioF(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    // Ended before the base class paints, since a widget can have only one active painter at a
    // time. The border thus comes on top of the picture.
    painter.end();
    QFrame::paintEvent(event);
}

QString choosePicture(const QString& filter, const QString& start) {
    const auto present = rt::findFile(start);
    return rt::chooseFile("請選一張圖形檔:", filter, present ? QFileInfo(*present).path() : QString(), "選擇");
}

ImageField::ImageField(FormSet& form, const db::Column& pathField, Qt::AspectRatioMode fit)
    : QWidget(&form), frame(*new PictureFrame(fit)), path(form.getkey(pathCaption(), pathField).places(20)) {
    Button& seek = form.button({}, [this] {
        if (const QString file = choosePicture(jpgFiles, path.text()); !file.isEmpty())
            path.setPath(file);
    });
    seek.picture("zqseek.bmp").tip("請選一張圖形檔:").whileEditing().onlyTabStops();
    // F2 is the keyboard's way to the file dialog, until there is a picture to open.
    path.onDoubleClick([this, &seek] { m_onDoubleClick && !path.text().isEmpty() ? m_onDoubleClick() : seek.press(); });
    stack(*this, frame, {grown(path), seek});

    const auto follow = [this] { frame.showFile(path.value().text()); };
    connect(&path, &Control::valueChanged, this, follow);
    connect(&form, &FormSet::refreshed, this, follow);
    follow();
}

// Pending input is committed first, and a refused commit drops the action. The refresh afterwards
// shows whatever the action changed.
Action ImageField::committing(Action action) const {
    return [&form = path.form(), action = std::move(action)] {
        if (!form.commit())
            return;
        action();
        form.refresh();
    };
}

ImageField& ImageField::onDoubleClick(Action action) {
    m_onDoubleClick = committing(std::move(action));
    return *this;
}

ImageField& ImageField::onRightClick(Action action) {
    m_onRightClick = committing(std::move(action));
    path.onRightClick(m_onRightClick);
    return *this;
}

void ImageField::mouseDoubleClickEvent(QMouseEvent* event) {
    if (m_onDoubleClick && event->button() == Qt::LeftButton)
        guarded(m_onDoubleClick);
}

void ImageField::contextMenuEvent(QContextMenuEvent* event) {
    // Without an action the event stays unaccepted, so that Qt offers it to the parent widget.
    event->setAccepted(m_onRightClick != nullptr);
    if (m_onRightClick)
        guarded(m_onRightClick);
}

QString ImageField::pathCaption() {
    return rt::tr("照片檔名", "ImagePath");
}

ImageField& getimage(FormSet& form, const db::Column& pathField, Qt::AspectRatioMode fit) {
    return *new ImageField(form, pathField, fit);
}

Qt::AspectRatioMode largePictureFit() {
    // The position lies within the name of a customer's user field, which is blank until a site names that field.
    constexpr rt::Setting stretched{'2', 153};
    // A blank counts like '0' and keeps the proportions; any other character stretches the
    // picture.
    return stretched.is('0') || stretched.is(' ') ? Qt::KeepAspectRatio : Qt::IgnoreAspectRatio;
}

PhotoField::PhotoField(FormSet& form, const db::Memo& field)
    : QWidget(&form), frame(*new PictureFrame(Qt::IgnoreAspectRatio)), m_form(form),
      m_buffer(*form.bufferOf(field.table())), m_field(field) {
    Button& add = form.button("新增", [this] {
        if (const QString file = choosePicture("BMP (*.bmp *.BMP)"); !file.isEmpty())
            load(file);
    });
    stack(*this, frame,
          {form.slabel("照片處理"), stretch(), add.whileEditing(),
           form.button("修改", [this] { editOutside(); }).whileEditing(), form.button("放大", [] {}).whileEditing()});

    const auto follow = [this] { frame.showImage(QImage::fromData(contents())); };
    connect(&form, &FormSet::refreshed, this, follow);
    // The frame is filled once by hand, as the connection above acts only from the next refresh
    // on.
    follow();
    // A picture that is saved outside belongs to the entry from which it was handed out, and to no later one.
    const auto forget = [this] { delete std::exchange(m_editedFile, nullptr); };
    connect(&form, &FormSet::modeChanged, this, forget);
    connect(&m_buffer, &db::Buffer::currentChanged, this, forget);
}

QByteArray PhotoField::contents() const {
    return QByteArray::fromBase64(m_buffer[m_field].toLatin1());
}

void PhotoField::load(const QString& file) {
    const QByteArray bytes = os::readFile(file);
    // Checked before the memo is set, so that a file that is no picture leaves the row as it was.
    if (QImage::fromData(bytes).isNull())
        throw Error(rt::tr("無法讀取圖形檔", "Unreadable picture") + ' ' + file);
    m_buffer.set(m_field, QString::fromLatin1(bytes.toBase64()));
    m_form.refresh();
}

/// The desktop's picture program gets a copy, and what it saves is taken back.
void PhotoField::editOutside() {
    if (contents().isEmpty())
        return;
    const QString copy = rt::tempfile() + ".bmp";
    os::writeFile(copy, contents());
    // Ends an earlier edit first, which removes its copy and keeps later saves of it from reaching
    // the row.
    delete m_editedFile;
    m_editedFile = new QFileSystemWatcher({copy}, this);
    // Ties the copy's life to the watcher: whether a new edit, a change of row or mode, or the end
    // of this control deletes the watcher, the file goes with it.
    connect(m_editedFile, &QObject::destroyed, [copy] { QFile::remove(copy); });
    connect(m_editedFile, &QFileSystemWatcher::fileChanged, this, [this, copy] {
        m_editedFile->addPath(copy); // a program that saves by renaming ends the watch
        if (!QImage(copy).isNull())  // else it is still being written
            guarded([&] { load(copy); });
    });
    if (!os::openDocument(copy))
        rt::warn(rt::tr("無法開啟檔案 ", "Cannot open ") + copy);
}

PhotoField& getphoto(FormSet& form, const db::Memo& field) {
    return *new PhotoField(form, field);
}

} // namespace ui
