/*
 * Lays out the pictures of a work line in a grid, each above its note, with both bound to fields
 * of the lent buffer. Captions come from one helper, so that the window and the names registered
 * for messages stay the same.
 */
#include "worklines/screens/attachments.h"

#include "runtime/field_names.h"

namespace worklines {
namespace {

QString noteCaption(size_t index) {
    return QString("說明(%1)").arg(index + 1);
}

} // namespace

AttachmentsWindow::AttachmentsWindow(const ui::Opening& opening, ui::Mode mode, db::Buffer& lines,
                                     const LineFields& fields)
    : FormSet(opening, "附件視窗", mode) {
    constexpr size_t across = 3;
    use(lines);
    // The number of attachments must be a multiple of `across`. Six give two rows: indexes 0 to 2
    // go into the first and 3 to 5 into the second.
    std::vector<ui::Items> rows(fields.attachments.size() / across);
    for (size_t i = 0; const Attachment& attachment : fields.attachments) {
        ui::ImageField& picture = *pictures.emplace_back(&ui::getimage(*this, attachment.path));
        ui::Box& note = *notes.emplace_back(&getkey(noteCaption(i), attachment.note));
        // Gives the note's label at least the width of the path's label, so that the two boxes
        // line up.
        note.label()->setMinimumWidth(picture.path.label()->sizeHint().width());
        rows[i++ / across].push_back(ui::column({ui::grown(picture), note}));
    }
    form({ui::grown(ui::fields(rows)), ui::row({ui::stretch(), closeButton()})});
}

void AttachmentsWindow::nameFields(const LineFields& fields) {
    for (size_t i = 0; const Attachment& attachment : fields.attachments) {
        rt::nameField(attachment.path, ui::ImageField::pathCaption());
        rt::nameField(attachment.note, noteCaption(i++));
    }
}

void AttachmentsWindow::zoomOnDoubleClick() {
    // The path is read at the double click, so a picture changed since the window opened is shown
    // as it is now.
    for (ui::ImageField* picture : pictures)
        picture->onDoubleClick([this, picture] { pick("goodspg2", {static_cast<int>(mode()), picture->path.text()}); });
}

} // namespace worklines
