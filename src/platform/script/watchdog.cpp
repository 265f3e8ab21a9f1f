#include "platform/script/watchdog.h"

namespace script {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds lookEvery{20};
constexpr std::chrono::milliseconds mostPerCall{100};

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
    while (!m_ended.wait_for(lock, lookEvery, [this] { return m_over; }))
        if (Clock::now() >= m_deadline && (m_pauses == 0 || m_late))
            return expire();
}

Watchdog::Pause::Pause(Watchdog& watchdog) : m_watchdog(watchdog), m_start(Clock::now()) {
    const std::lock_guard lock(m_watchdog.m_mutex);
    m_watchdog.m_late = m_start >= m_watchdog.m_deadline;
    ++m_watchdog.m_pauses;
}

Watchdog::Pause::~Pause() {
    const std::lock_guard lock(m_watchdog.m_mutex);
    --m_watchdog.m_pauses;
    m_watchdog.m_deadline += std::max<Clock::duration>(Clock::now() - m_start - mostPerCall, {});
}

} // namespace script
