/*
 * Polls for incoming calls once a second and shows a waiting one on a button that answers it.
 * start() reads the caller-ID mode and, unless it is 0, creates the poller and starts the timer.
 * Each tick goes to the poller, which reaches the screen through the callbacks given to it. show()
 * keeps the number, and a click answers the number kept.
 */
#include "contact/screens/watch.h"

#include "contact/poller.h"
#include "contact/screens.h"
#include "framework/form/formset.h"
#include "platform/os/serial_caller_id.h"
#include "runtime/configuration.h"
#include "runtime/messages.h"
#include "runtime/telephone.h"
#include "runtime/workstation.h"

namespace contact {

CallWatch::CallWatch(QWidget* owner) : QObject(owner), m_panel(new QPushButton(owner)) {
    m_panel->setObjectName("phonecall");
    m_panel->setFlat(true);
    m_panel->hide();
    connect(m_panel, &QPushButton::clicked, this, [this] { ui::guarded([this] { answerShown(); }); });
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, [this] { ui::guarded([this] { tick(); }); });
}

// Defined here because unique_ptr needs the complete types Poller and SerialCallerId to delete
// them, and the header only declares their names.
CallWatch::~CallWatch() = default;

void CallWatch::start() {
    rt::calls() = {};
    if (rt::setting::callerIdMode.is('0'))
        return;
    if (rt::setting::callerIdMode.is('2')) {
        m_box = std::make_unique<os::SerialCallerId>(rt::configuration("callerid/device"));
        if (!m_box->open())
            rt::warn("來電顯示設備未正確連接,無法啟動ruda功能"); // and each tick looks for it, as for one unplugged
    }
    // The box pointer is null except in mode 2. m_box is declared before m_poller, so on
    // destruction the poller goes first and its pointer does not dangle.
    m_poller = std::make_unique<Poller>(
        rt::database(),
        PollerScreens{.popUp = popUpCall,
                      .panel = [this](const QString& number, const QString& name) { show(number, name); },
                      .answer = [](const Caller& caller) { return answerCall(caller, {}, false); }},
        m_box.get());
    m_timer.start();
}

void CallWatch::tick() {
    if (m_poller)
        m_poller->tick();
}

void CallWatch::show(const QString& number, const QString& name) {
    // An empty number hides the panel and leaves answerShown() nothing to answer.
    m_number = number;
    m_panel->setText("來電: " + number + "  " + name);
    m_panel->setVisible(!number.isEmpty());
}

void CallWatch::answerShown() {
    if (!m_number.trimmed().isEmpty())
        answerCall(callerOf(rt::database(), m_number.trimmed()), {}, true);
}

} // namespace contact
