#pragma once

#include <fstream>

#include <unistd.h>

namespace zor::bench {

// The process's resident memory in KiB, as the kernel counts it now.
inline long ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

} // namespace zor::bench
