// The main screen's watch on incoming calls: the timer, the caller-ID box and the incoming-call panel.
#pragma once

#include <QPushButton>
#include <QTimer>

#include <memory>

namespace os {
class SerialCallerId;
}

namespace contact {

class Poller;

class CallWatch : public QObject {
public:
    explicit CallWatch(QWidget* owner);
    ~CallWatch() override;

    /// The panel "來電:", hidden until a call waits; a click answers the call that it shows.
    QPushButton& panel() const { return *m_panel; }
    /// Opens the box in mode 2 and starts ticking; says so when the box is not connected, and ticks all the same, so
    /// that a box plugged in later is found.
    void start();
    /// One tick, as the timer gives it.
    void tick();

private:
    void show(const QString& number, const QString& name);
    void answerShown();

    QPushButton* m_panel;
    QTimer m_timer;
    std::unique_ptr<os::SerialCallerId> m_box;
    std::unique_ptr<Poller> m_poller;
    QString m_number;
};

} // namespace contact
