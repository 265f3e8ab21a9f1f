/*
 * Shows the picture whose path stands in an edit box and answers the trimmed path on confirmation.
 * The frame is fed by the box's valueChanged signal alone, so the box is the one place that holds
 * the path.
 */
#include "framework/windows/photo.h"

#include "framework/controls/pictures.h"
#include "framework/form/look.h"
#include "runtime/settings.h"

namespace ui {
namespace {

constexpr int longestPath = 1000;

} // namespace

PhotoWindow::PhotoWindow(const Opening& opening)
    : FormSet(opening, rt::tr("照片顯示", "Photo"), Mode::Edit), m_frame(*new PictureFrame(Qt::KeepAspectRatio)),
      m_path(getkey(rt::tr("照片檔名", "ImagePath"), Format::text(longestPath)).places(50)) {
    setModal(true);
    m_frame.setMinimumSize(widthOf(*this, 80), widthOf(*this, 54));
    // Connected before the opening path is set below, so that this first value also reaches the
    // frame.
    connect(&m_path, &Control::valueChanged, &m_frame, [this] { m_frame.showFile(m_path.value().text()); });
    m_path.setValue(arguments()[0].text().trimmed());

    form({grown(m_frame),
          row({grown(m_path),
               button(rt::tr("選擇&F", "Choose&F"), [this] { choose(); }).picture("zqseek.bmp").noTabStop(),
               sureButton([this] { answer(m_path.text().trimmed()); }), quitButton()})});
}

// An empty result leaves the present path alone.
void PhotoWindow::choose() {
    if (const QString file = choosePicture(jpgFiles, m_path.text()); !file.isEmpty())
        m_path.setPath(file);
}

} // namespace ui
