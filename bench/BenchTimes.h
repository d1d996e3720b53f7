#pragma once

// Wall and processor time side by side: the machine is shared, so wall time
// follows its load; processor time of this thread holds, and both are shown.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

namespace zor::bench {

inline double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// A span's start, on both clocks.
struct TSpanStart {
    std::chrono::steady_clock::time_point wall = std::chrono::steady_clock::now();
    double cpu = ThreadCpuSeconds();
};

// The spans of one kind over the iterations; reported as medians.
class TSpans {
public:
    void Add(const TSpanStart& from) {
        wall_.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - from.wall).count());
        cpu_.push_back(ThreadCpuSeconds() - from.cpu);
    }
    double WallSeconds() const { return Median(wall_); }
    double CpuSeconds() const { return Median(cpu_); }
    // name_ms and name_cpu_ms.
    void Report(benchmark::State& state, const std::string& name) const {
        state.counters[name + "_ms"] = WallSeconds() * 1000;
        state.counters[name + "_cpu_ms"] = CpuSeconds() * 1000;
    }
    // The ratio to an anchor timed in the same loop, on each clock: x_name
    // and x_name_cpu.
    void ReportAgainst(benchmark::State& state, const TSpans& anchor, const std::string& name) const {
        if (anchor.WallSeconds() > 0)
            state.counters["x_" + name] = WallSeconds() / anchor.WallSeconds();
        if (anchor.CpuSeconds() > 0)
            state.counters["x_" + name + "_cpu"] = CpuSeconds() / anchor.CpuSeconds();
    }

private:
    static double Median(std::vector<double> values) {
        if (values.empty())
            return 0;
        std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
        return values[values.size() / 2];
    }
    std::vector<double> wall_;
    std::vector<double> cpu_;
};

} // namespace zor::bench
