// The places that a site script gives to controls, against their layouts.
#pragma once

class QWidget;

namespace ui {

/// While it lives, every control and label of the form has the properties `left` and `top`, in pixels within the
/// widget that holds it. One that has been given either stays there from then on; its room in the layout stays empty.
class Placing {
public:
    explicit Placing(QWidget& form);
    ~Placing();
    Placing(const Placing&) = delete;
    Placing& operator=(const Placing&) = delete;

private:
    QWidget& m_form;
};

} // namespace ui
