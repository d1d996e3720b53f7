#pragma once

// How far one step of a test raises the process's peak resident memory. Time
// is left to the benchmarks: a clock in a test fails on a loaded machine.

#include <sys/resource.h>

#include <cstdint>

namespace zor::test {

class ResourceBounds {
public:
    ResourceBounds() : peak_(PeakBytes()) {}

    // Bytes by which the peak rose; 0 while the step stays below an earlier peak.
    std::int64_t PeakRise() const { return PeakBytes() - peak_; }

private:
    static std::int64_t PeakBytes() {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return std::int64_t{usage.ru_maxrss} * 1024;
    }

    std::int64_t peak_;
};

} // namespace zor::test
