// What pick lists, browse windows and query windows share: they are modal, and end with an answer or without one.
#pragma once

#include "framework/form/formset.h"

namespace ui {

/// How a window says that nothing was chosen. A key field keeps its text on either, except that a picker's blank
/// empties it; an entry screen stays on its record for NoShow and goes to its first record for Blank.
enum class Nothing {
    NoShow, ///< no answer at all
    Blank,  ///< the empty text
};

class Chooser : public FormSet {
public:
    /// Ends the window.
    void answerNothing(Nothing how);

protected:
    /// `formSet` names the site script, Scr_<formSet>, where that is not the window's own name.
    Chooser(const Opening& opening, const QString& caption, const QString& formSet);
};

} // namespace ui
