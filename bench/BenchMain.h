#pragma once

// What a benchmark program may ask of the shared main beyond the defaults,
// given by one namespace-scope object in its own file (it is made before
// main runs, as the benchmarks' own registrations are).

#include <functional>

namespace zor::bench {

struct TBenchMainHooks {
    // Keep the platform the environment names (the X server of xvfb-run)
    // instead of the offscreen one: for programs that watch real windows.
    bool ownPlatform = false;
    // Runs after the benchmarks, while the application object still exists.
    std::function<void()> afterRun;
};

struct TBenchMainSetup {
    explicit TBenchMainSetup(TBenchMainHooks hooks);
};

} // namespace zor::bench
