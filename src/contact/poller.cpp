/*
 * Looks for incoming calls at each tick and passes them to the screens, from a serial caller-ID
 * box or from the telephone host's table, as callerIdMode says. Between ticks it remembers what it
 * has already shown or answered, so that a call still reported is not treated as new. The shared
 * state in rt::calls() tells it which lines are busy and whether a call is being handled.
 */
#include "contact/poller.h"

#include "contact/host.h"
#include "contact/numbers.h"
#include "runtime/messages.h"
#include "runtime/telephone.h"
#include "runtime/workstation.h"

namespace contact {

QString cleanedNumber(const QString& number) {
    QString cleaned = number.trimmed();
    // Drops one trailing character that is no digit: 0912345678A becomes 0912345678, and a lone A
    // becomes empty.
    if (!cleaned.isEmpty() && !cleaned.back().isDigit())
        cleaned.chop(1);
    return cleaned.trimmed();
}

Poller::Poller(db::Database& data, PollerScreens screens, os::SerialCallerId* box)
    : m_data(data), m_screens(std::move(screens)), m_box(box) {}

void Poller::tick() {
    if (rt::setting::callerIdMode.is('0'))
        return;
    if (rt::setting::callerIdMode.is('2'))
        return readBox();
    // While the waiting call is being handled, the host's table is not read. Once handling ends,
    // reading resumes.
    if (m_waiting && rt::calls().handling)
        return;
    m_waiting = false;
    readHost();
}

void Poller::readBox() {
    // A closed box is tried again at each tick, and a failure to open it is passed over quietly.
    if (!m_box || (!m_box->isOpen() && !m_box->open()))
        return;
    const int lines = std::clamp(setting::outsideLines.number(), 0, os::SerialCallerId::lines);
    std::array<std::vector<os::SerialCallerId::Call>, os::SerialCallerId::lines> calls;
    // All lines are read before the first pop-up is shown. A busy line is left out, and its calls
    // are not taken in this tick.
    for (int line = 0; line < lines; ++line)
        if (!rt::calls().lineBusy[line])
            calls[line] = m_box->takeCalls(line);
    for (int line = 0; line < lines; ++line) {
        for (const auto& [call, reported] : calls[line]) {
            // A number that was a single stray character is no call.
            const QString number = cleanedNumber(reported);
            if (number.isEmpty())
                continue;
            std::optional<os::SerialCallerId::Call>& last = m_lastCalls[line];
            // The same call with the same number, reported again, goes out marked as a repeat and
            // without a second customer lookup.
            const bool again = last && last->call == call && last->number == number;
            last = {call, number};
            m_screens.popUp(line, call, again ? Caller{.number = number} : callerOf(m_data, number), again);
        }
    }
    // The box was open above, so it was lost during this tick. The warning does not recur each
    // second, since later ticks return early until the box opens again.
    if (!m_box->isOpen()) {
        qWarning("%s", qUtf8Printable(boxGone));
        rt::warn(boxGone);
    }
}

void Poller::noteHostFault(const QString& fault) {
    // Logs a fault when it first appears or changes, not at every tick. A tick without a fault
    // clears the memory, so the same fault is logged again if it returns.
    if (!fault.isEmpty() && fault != m_hostFault)
        qWarning("%s", qUtf8Printable(fault));
    m_hostFault = fault;
}

void Poller::readHost() {
    QString fault;
    const auto number = firstWaitingCall(hostFolder(), rt::user().extension, &fault);
    noteHostFault(fault);
    // The table could not be read this time; the panel and the remembered call stay as they are.
    if (!number)
        return;
    if (number->isEmpty()) {
        rt::calls().handling = false;
        // Forgotten once no call waits, so that the same number is answered again when it next
        // calls.
        m_answered.clear();
        m_shown = {};
        return m_screens.panel({}, {});
    }
    // A call waits for several ticks; its caller is looked up when it comes.
    if (m_shown.number != *number)
        m_shown = callerOf(m_data, *number);
    const Caller& caller = m_shown;
    m_screens.panel(*number, caller.known() ? caller.name : unknownType);
    if (setting::autoAnswer.is('1') && *number != m_answered) {
        // Noted before the screen opens, so a tick that runs while answer is still at work does
        // not answer the number twice.
        m_answered = *number;
        m_screens.answer(caller);
    }
    // Read last, so that it includes what the panel or the answer screen did to the flag.
    m_waiting = rt::calls().handling;
}

} // namespace contact
