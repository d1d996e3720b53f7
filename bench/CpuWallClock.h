#pragma once

// Wall time and the process's processor time since it was made: on a shared
// machine the processor time is the fairer figure, the wall time what a
// user waits.

#include <chrono>
#include <ctime>

namespace zor::bench {

class TCpuWallClock {
public:
    TCpuWallClock() : wall_(std::chrono::steady_clock::now()), cpu_(CpuSeconds()) {}

    double WallSeconds() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_).count(); }
    double CpuSecondsSpent() const { return CpuSeconds() - cpu_; }

    static double CpuSeconds() {
        timespec now{};
        ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
    }

private:
    std::chrono::steady_clock::time_point wall_;
    double cpu_;
};

} // namespace zor::bench
