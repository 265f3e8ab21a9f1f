/*
 * Sets up a modal form in edit mode and ends it with the empty text or with no answer at all.
 */
#include "framework/families/chooser.h"

namespace ui {

Chooser::Chooser(const Opening& opening, const QString& caption, const QString& formSet)
    : FormSet(opening, caption, Mode::Edit) {
    setModal(true);
    if (!formSet.isEmpty())
        setAdjustName("Scr_" + formSet);
}

void Chooser::answerNothing(Nothing how) {
    if (how == Nothing::Blank)
        answer({});
    else
        release();
}

} // namespace ui
