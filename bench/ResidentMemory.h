#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

namespace zor::bench {

// The process's resident memory in KiB, as /proc/self/status reports it.
inline long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

} // namespace zor::bench
