/*
 * Runs a benchmark program: `main` calls the program's `measure`, whose calls to `compare` each
 * register one benchmark, run it at once and print the median ratio as a `figure:` line. The limit
 * is only printed beside the figure; the exit code tells of exceptions and failed expectations,
 * not of slow work.
 */
#include "harness/harness.h"

#include "support/testing.h"

#include <benchmark/benchmark.h>

#include <iostream>

namespace bench {
namespace {

/// Each comparison is a run of its own, and the machine need not be described again for each.
class Reporter : public benchmark::ConsoleReporter {
public:
    Reporter() : ConsoleReporter(OO_None) {}

    bool ReportContext(const Context& context) override {
        name_field_width_ = context.name_field_width;
        // The base class is asked only once, so the column width is set above for the later runs.
        // Returning true lets a run go on.
        return std::exchange(m_described, true) || ConsoleReporter::ReportContext(context);
    }

private:
    bool m_described = false;
};

// Needs at least one value. Of 21 values both indexes are 10; of 4 they are 2 and 1, whose mean is
// taken.
double median(std::vector<double> values) {
    std::ranges::sort(values);
    return (values[values.size() / 2] + values[(values.size() - 1) / 2]) / 2;
}

} // namespace

Seconds timeOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::steady_clock::now() - start;
}

Trial timed(std::function<void()> work) {
    return [work = std::move(work)] { return timeOf(work); };
}

void compare(const std::string& name, double limit, const Trial& measured, const Trial& yardstick, int pairs) {
    std::vector<double> ratios;
    const auto runPairs = [&](benchmark::State& state) {
        measured();
        yardstick();
        std::vector<double> yardsticks;
        while (state.KeepRunning()) {
            // They take turns to go first, since the second finds the caches warm.
            const bool measuredFirst = ratios.size() % 2 == 0;
            const Seconds first = measuredFirst ? measured() : yardstick();
            const Seconds second = measuredFirst ? yardstick() : measured();
            const auto [own, other] = measuredFirst ? std::pair(first, second) : std::pair(second, first);
            // The benchmark's own time is the measured work alone; the yardstick shows up as a
            // counter.
            state.SetIterationTime(own.count());
            ratios.push_back(own / other);
            yardsticks.push_back(std::chrono::duration<double, std::milli>(other).count());
        }
        state.counters["yardstick_ms"] = median(yardsticks);
    };
    // Static, so that `m_described` lasts from one comparison to the next.
    static Reporter reporter;
    benchmark::RegisterBenchmark(name.c_str(), runPairs)
        ->Iterations(pairs)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // `runPairs` refers to this call's locals, so it must not stay registered after the return.
    benchmark::ClearRegisteredBenchmarks();
    // A name left out by the command line's filter has no ratios, and so no figure.
    if (!ratios.empty())
        report(name, median(ratios), limit);
}

void report(const std::string& name, double figure, double limit) {
    std::cout << "figure: " << name << ' ' << QByteArray::number(figure, 'f', 2).constData() << ' ' << limit
              << std::endl;
}

} // namespace bench

int main(int argc, char** argv) {
    test::prepareProcess();
    // Takes the library's own flags out of `argv` before Qt reads it.
    benchmark::Initialize(&argc, argv);
    const QApplication application(argc, argv);
    try {
        bench::measure();
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return EXIT_FAILURE;
    }
    // A figure is worth nothing if an expectation of the test drivers failed on the way to it.
    return testing::Test::HasFailure() ? EXIT_FAILURE : EXIT_SUCCESS;
}
