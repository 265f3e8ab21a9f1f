// The main screen's watch on incoming calls, ticked once a second in the event loop: the caller-ID box's lines, or the
// telephone host's status table. No widgets: what a tick opens or shows, the screen that owns it does.
#pragma once

#include "contact/messages.h"
#include "platform/os/serial_caller_id.h"

#include <functional>

namespace contact {

struct PollerScreens {
    /// A call on a box line (0 to 3): its pop-up opens, or comes to the front when it stands already, and the tick
    /// goes on at once. `call` tells the calls of a line apart: a report with the same line, call and number as a
    /// pop-up that stands is that pop-up's call, reported again. `again` says that the box has reported the call
    /// before: once its pop-up has closed, nothing opens for it.
    std::function<void(int line, int call, const Caller& caller, bool again)> popUp;
    /// The incoming-call panel: shown with a number and a name, hidden with empty texts.
    std::function<void(const QString& number, const QString& name)> panel;
    /// A waiting call that the settings answer at once: the customer's screen, or the unknown-caller window, which the
    /// tick waits for. False when the user may not open the customer's screen.
    std::function<bool(const Caller& caller)> answer;
};

class Poller {
public:
    /// `box` is the caller-ID box in mode 2, open or not; null in the other modes. A box that is not open is opened
    /// again at each tick, so that one plugged in later, or back in, works.
    Poller(db::Database& data, PollerScreens screens, os::SerialCallerId* box);

    void tick();
    /// A host tick left a call being handled; the next ticks wait until it is done.
    bool isWaiting() const { return m_waiting; }

private:
    void readBox();
    void readHost();
    /// Notes a fault of the host's table in the log, once until it changes or mends.
    void noteHostFault(const QString& fault);

    db::Database& m_data;
    PollerScreens m_screens;
    os::SerialCallerId* m_box;
    bool m_waiting = false;
    QString m_answered;  ///< the waiting call that was last answered, which is not answered again while it waits
    Caller m_shown;      ///< the caller of the waiting call on the panel, looked up once while the call waits
    QString m_hostFault; ///< what was last wrong with the host's table, as the log has it
    /// The last call of each box line that the tick has shown, which the box may go on reporting until it hangs up.
    std::array<std::optional<os::SerialCallerId::Call>, os::SerialCallerId::lines> m_lastCalls;
};

/// What the poller says when the caller-ID box goes: once, and again only after it has come back and gone again.
inline const QString boxGone = "來電顯示設備未正確連接,請檢查設備;接回後即恢復來電顯示";

/// A box number without one trailing character that is not a digit.
QString cleanedNumber(const QString& number);

} // namespace contact
