#pragma once

// What one step of a test may take: its time on the clock and how far it
// raises the process's peak resident memory.

#include <sys/resource.h>

#include <chrono>
#include <cstdint>

namespace zor::test {

class ResourceBounds {
public:
    ResourceBounds() : start_(std::chrono::steady_clock::now()), peak_(PeakBytes()) {}

    std::chrono::steady_clock::duration Elapsed() const { return std::chrono::steady_clock::now() - start_; }
    // Bytes by which the peak rose; 0 while the step stays below an earlier peak.
    std::int64_t PeakRise() const { return PeakBytes() - peak_; }

private:
    static std::int64_t PeakBytes() {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return std::int64_t{usage.ru_maxrss} * 1024;
    }

    std::chrono::steady_clock::time_point start_;
    std::int64_t peak_;
};

} // namespace zor::test
