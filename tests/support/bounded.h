// A bound on a test that a fault could make wait for ever: the test program then fails at once, saying which test
// hung, rather than stalling the run until its time-out.
//
//     const test::Bounded bounded(30s);
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace test {

class Bounded {
public:
    explicit Bounded(std::chrono::seconds most)
        : m_test(testing::UnitTest::GetInstance()->current_test_info()->name()), m_watch([this, most] {
              std::unique_lock lock(m_mutex);
              if (m_ended.wait_for(lock, most, [this] { return m_over; }))
                  return;
              std::fprintf(stderr, "%s did not end within %lld s\n", m_test.c_str(),
                           static_cast<long long>(most.count()));
              std::fflush(stderr);
              std::_Exit(EXIT_FAILURE);
          }) {}

    ~Bounded() {
        {
            const std::lock_guard lock(m_mutex);
            m_over = true;
        }
        m_ended.notify_one();
        m_watch.join();
    }

    Bounded(const Bounded&) = delete;
    Bounded& operator=(const Bounded&) = delete;

private:
    std::string m_test;
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_over = false;
    std::thread m_watch; // last, so that it starts when the rest is made
};

} // namespace test
