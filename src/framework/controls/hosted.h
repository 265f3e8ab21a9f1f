// A plain Qt widget as a control, so that the form set gives it the focus in its turn.
#pragma once

#include "framework/form/control.h"

namespace ui {

/// It is open in every edit mode.
class Hosted : public Declared<Hosted> {
public:
    /// `keyboard` is the part of the widget that takes the keys, where that is not the whole.
    Hosted(FormSet& form, const QString& kind, QWidget& widget, QWidget* keyboard = nullptr);

    /// What Enter does, in place of going on to the next control.
    Hosted& onReturn(Action action);

    QWidget* editor() const override { return m_keyboard; }

protected:
    bool handleKey(QKeyEvent& event) override;

private:
    QWidget* m_keyboard;
    Action m_onReturn;
};

} // namespace ui
