// Ends a script that runs for too long.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <optional>
#include <stop_token>
#include <thread>

namespace script {

/// Calls `expire` from a thread of its own when the time is up, unless it is destroyed first.
class Watchdog {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds mostPerCall{100};

    Watchdog(std::chrono::milliseconds limit, std::function<void()> expire);
    ~Watchdog();

    class Work;

    /// While it lives the host is at work, perhaps waiting for the user. Only a little of that time counts: enough
    /// to end an endless loop of calls.
    class Pause {
    public:
        explicit Pause(Watchdog& watchdog) : Pause(watchdog, false) {}
        ~Pause();

    protected:
        Pause(Watchdog& watchdog, bool forTheUser);

    private:
        friend Watchdog;
        /// Gives the time since `m_start`, beyond what little counts, back to the script. Under the lock.
        void settle(Clock::time_point now);

        Watchdog& m_watchdog;
        bool m_forTheUser;
        Clock::time_point m_start;
        Clock::duration m_counting; // what may still count
        Pause* m_outer;
        Work* m_within; // the innermost work when it began
        bool m_outerLate;
    };

    /// While it lives the host waits for the user, in a box or a window: none of that time counts, not even within
    /// a work, unless a work begins meanwhile.
    class Wait : public Pause {
    public:
        explicit Wait(Watchdog& watchdog) : Pause(watchdog, true) {}
    };

    /// Within a pause, work that is the script's own after all, such as a statement that it sent: its time counts in
    /// full, and once when one work lies within another, such as the tries of a look-up and each of their
    /// statements. When the time is up meanwhile, `expire` is called and then the token of the innermost is stopped,
    /// from the watchdog's thread; when it was up before, the token is stopped at once.
    class Work {
    public:
        explicit Work(Watchdog& watchdog);
        ~Work();
        std::stop_token token() const { return m_stop.get_token(); }

    private:
        friend Watchdog;
        Watchdog& m_watchdog;
        std::stop_source m_stop;
        Work* m_outer;
    };

private:
    void watch(const std::function<void()>& expire);
    /// Whether the time that passes now is the script's. Under the lock.
    bool counts() const;
    /// Gives the time of the innermost pause so far back to the script, unless a work has begun within it.
    void settleInnermost(Clock::time_point now);

    std::mutex m_mutex;
    std::condition_variable m_ended;
    Clock::time_point m_deadline;
    int m_pauses = 0;
    bool m_late = false; // the time was already up when the pause began
    bool m_over = false;
    bool m_expired = false;
    Pause* m_pause = nullptr; // the innermost that lives
    Work* m_work = nullptr;
    std::thread m_thread;
};

} // namespace script
