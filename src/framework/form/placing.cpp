/*
 * Marks the form's controls and labels with a `left` and `top` of -1, then on destruction pins
 * those whose values have changed. Each pin outlives the Placing as its widget's child and undoes
 * the layout's moves.
 */
#include "framework/form/placing.h"

#include "framework/form/control.h"

namespace ui {
namespace {

// Decided per axis: (200, -1) holds x at 200 while y follows the layout.
constexpr int byLayout = -1;

std::vector<QWidget*> placeable(const QWidget& form) {
    std::vector<QWidget*> found;
    for (QWidget* widget : form.findChildren<QWidget*>())
        if (qobject_cast<Control*>(widget) || qobject_cast<Label*>(widget))
            found.push_back(widget);
    return found;
}

/// Puts its widget back whenever the layout has moved it.
class Pin : public QObject {
public:
    Pin(QWidget& widget, QPoint place) : QObject(&widget), m_widget(widget), m_place(place) {
        widget.installEventFilter(this);
        widget.raise();
    }

private:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Move || event->type() == QEvent::Show)
            m_widget.move(m_place.x() == byLayout ? m_widget.x() : m_place.x(),
                          m_place.y() == byLayout ? m_widget.y() : m_place.y());
        return false;
    }

    QWidget& m_widget;
    const QPoint m_place;
};

} // namespace

Placing::Placing(QWidget& form) : m_form(form) {
    for (QWidget* widget : placeable(form))
        for (const char* name : {"left", "top"})
            widget->setProperty(name, byLayout);
}

Placing::~Placing() {
    for (QWidget* widget : placeable(m_form)) {
        // A widget added since the constructor ran has neither property; toInt would give 0, so
        // without the validity test it would be pinned at (0, 0).
        const QPoint place(widget->property("left").toInt(), widget->property("top").toInt());
        if (widget->property("left").isValid() && place != QPoint(byLayout, byLayout))
            new Pin(*widget, place);
    }
}

} // namespace ui
