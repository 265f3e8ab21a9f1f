/*
 * Puts an existing Qt widget into a form set as a control that is open in all modes, with its keys
 * and the Enter action handled on its behalf.
 */
#include "framework/controls/hosted.h"

namespace ui {

Hosted::Hosted(FormSet& form, const QString& kind, QWidget& widget, QWidget* keyboard)
    : Declared(form, kind, {}), m_keyboard(keyboard ? keyboard : &widget) {
    m_alwaysOpen = true;
    strip().addWidget(&widget, 1);
    setSizePolicy(widget.sizePolicy());
}

Hosted& Hosted::onReturn(Action action) {
    m_onReturn = std::move(action);
    return *this;
}

bool Hosted::handleKey(QKeyEvent& event) {
    if (!m_onReturn || (event.key() != Qt::Key_Return && event.key() != Qt::Key_Enter))
        return false;
    m_onReturn();
    return true;
}

} // namespace ui
