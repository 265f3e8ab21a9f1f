#include "platform/script/watchdog.h"

namespace script {
namespace {

constexpr std::chrono::milliseconds lookEvery{20};

} // namespace

Watchdog::Watchdog(std::chrono::milliseconds limit, std::function<void()> expire)
    : m_deadline(Clock::now() + limit), m_thread(&Watchdog::watch, this, std::move(expire)) {}

Watchdog::~Watchdog() {
    {
        const std::lock_guard lock(m_mutex);
        m_over = true;
    }
    m_ended.notify_one();
    m_thread.join();
}

void Watchdog::watch(const std::function<void()>& expire) {
    std::unique_lock lock(m_mutex);
    while (!m_ended.wait_for(lock, lookEvery, [this] { return m_over; })) {
        if (Clock::now() < m_deadline || !counts())
            continue;
        m_expired = true;
        // A copy stays valid when the work ends meanwhile; stopping it may wait for a statement to give up.
        const std::optional<std::stop_source> stop = m_work ? std::optional(m_work->m_stop) : std::nullopt;
        lock.unlock();
        expire();
        if (stop)
            stop->request_stop();
        return;
    }
}

bool Watchdog::counts() const {
    if (m_pauses == 0 || m_late)
        return true;
    // A wait for the user stops even a work from counting, until a work begins within the wait.
    return m_pause->m_forTheUser ? m_work != m_pause->m_within : m_work != nullptr;
}

void Watchdog::settleInnermost(Clock::time_point now) {
    if (m_pause && m_pause->m_within == m_work)
        m_pause->settle(now);
}

Watchdog::Pause::Pause(Watchdog& watchdog, bool forTheUser)
    : m_watchdog(watchdog), m_forTheUser(forTheUser), m_start(Clock::now()),
      m_counting(forTheUser ? Clock::duration() : mostPerCall) {
    const std::lock_guard lock(m_watchdog.m_mutex);
    m_watchdog.settleInnermost(m_start);
    m_outerLate = std::exchange(m_watchdog.m_late, m_start >= m_watchdog.m_deadline);
    m_outer = std::exchange(m_watchdog.m_pause, this);
    m_within = m_watchdog.m_work;
    ++m_watchdog.m_pauses;
}

Watchdog::Pause::~Pause() {
    const std::lock_guard lock(m_watchdog.m_mutex);
    --m_watchdog.m_pauses;
    m_watchdog.m_pause = m_outer;
    m_watchdog.m_late = m_outerLate;
    const Clock::time_point now = Clock::now();
    settle(now);
    // This pause has accounted for its time; the one around it does not again.
    if (m_outer && m_outer->m_within == m_within)
        m_outer->m_start = now;
}

void Watchdog::Pause::settle(Clock::time_point now) {
    const Clock::duration spent = now - m_start;
    m_watchdog.m_deadline += std::max<Clock::duration>(spent - m_counting, {});
    m_counting = std::max<Clock::duration>(m_counting - spent, {});
    m_start = now;
}

Watchdog::Work::Work(Watchdog& watchdog) : m_watchdog(watchdog) {
    const std::lock_guard lock(m_watchdog.m_mutex);
    // Within an outer work all the time since it began counts already, and none goes back to the script; but for a
    // wait for the user that began within that work.
    m_watchdog.settleInnermost(Clock::now());
    m_outer = std::exchange(m_watchdog.m_work, this);
    if (m_watchdog.m_expired)
        m_stop.request_stop();
}

Watchdog::Work::~Work() {
    const std::lock_guard lock(m_watchdog.m_mutex);
    m_watchdog.m_work = m_outer;
    // The time of the work has counted; none of the pauses around it that began within the outer work, or outside
    // every work, gives it back.
    for (Pause* pause = m_watchdog.m_pause; pause && pause->m_within == m_outer; pause = pause->m_outer)
        pause->m_start = Clock::now();
}

} // namespace script
