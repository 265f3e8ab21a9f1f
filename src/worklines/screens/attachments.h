// The window "附件視窗": the six pictures of a work line, each with a note.
#pragma once

#include "framework/controls/pictures.h"
#include "framework/form/formset.h"
#include "worklines/fields.h"

namespace worklines {

/// It shows the current row of `lines`, and what is typed goes straight into that row. Run it with `exec`, or beside
/// its opener with `launchChild`.
class AttachmentsWindow : public ui::FormSet {
public:
    AttachmentsWindow(const ui::Opening& opening, ui::Mode mode, db::Buffer& lines, const LineFields& fields);

    /// Makes the fields that it shows known by their captions before it opens, as a document kind does where it
    /// registers its screens, so that a message about a line names them as this window does.
    static void nameFields(const LineFields& fields);

    /// Lets a double click on a picture show it large.
    void zoomOnDoubleClick();

    std::vector<ui::ImageField*> pictures;
    std::vector<ui::Box*> notes; ///< "說明(1)" to "說明(6)"
};

} // namespace worklines
