// Speed as a ratio: the work and its yardstick are timed in turns, so that the machine and its load cancel out.
//
//     void bench::measure() {
//         bench::compare("picker_100000_to_1000", 1.5, bench::timed([&] { open(big); }), bench::timed([&] {
//         open(small); }));
//     }
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace bench {

using Seconds = std::chrono::duration<double>;
/// Does the work once and says how long it took. What it does outside `timeOf` is not counted.
using Trial = std::function<Seconds()>;

/// Each benchmark program defines this. It runs in the repository's root, with a QApplication that needs no display.
void measure();

Seconds timeOf(const std::function<void()>& work);
/// A trial that needs no preparation.
Trial timed(std::function<void()> work);

/// Reports the median of `measured` ÷ `yardstick` over `pairs` pairs, after one pair to warm up.
void compare(const std::string& name, double limit, const Trial& measured, const Trial& yardstick, int pairs = 21);
/// Reports a figure that is no ratio of times, such as megabytes.
void report(const std::string& name, double figure, double limit);

} // namespace bench
