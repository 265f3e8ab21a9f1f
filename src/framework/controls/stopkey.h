// F4 stops a long run between two of its steps: "(F4中斷查詢)".
#pragma once

#include <QApplication>
#include <QKeyEvent>

namespace ui {

/// Takes the keys that are pressed while it lives, as they come; it tells whether F4 was among them.
class StopKey : public QObject {
public:
    StopKey() { qApp->installEventFilter(this); }
    ~StopKey() override { qApp->removeEventFilter(this); }
    StopKey(const StopKey&) = delete;
    StopKey& operator=(const StopKey&) = delete;

    bool pressed() {
        QCoreApplication::processEvents();
        return m_pressed;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F4)
            m_pressed = true;
        return false;
    }

private:
    bool m_pressed = false;
};

} // namespace ui
