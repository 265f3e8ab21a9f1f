// Ends a script that runs for too long.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <thread>

namespace script {

/// Calls `expire` from a thread of its own when the time is up, unless it is destroyed first.
class Watchdog {
public:
    Watchdog(std::chrono::milliseconds limit, std::function<void()> expire);
    ~Watchdog();

    /// While it lives the host is at work, perhaps waiting for the user. Only a little of that time counts: enough
    /// to end an endless loop of calls.
    class Pause {
    public:
        explicit Pause(Watchdog& watchdog);
        ~Pause();

    private:
        Watchdog& m_watchdog;
        std::chrono::steady_clock::time_point m_start;
    };

private:
    void watch(const std::function<void()>& expire);

    std::mutex m_mutex;
    std::condition_variable m_ended;
    std::chrono::steady_clock::time_point m_deadline;
    int m_pauses = 0;
    bool m_late = false; // the time was already up when the pause began
    bool m_over = false;
    std::thread m_thread;
};

} // namespace script
