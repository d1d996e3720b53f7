#pragma once

// The two programs' walker tests: a walk from a fresh seed (ZOR_WALK_SEED
// repeats one, ZOR_WALK_STEPS sets its length, ZOR_WALK_SECONDS the time after
// which it ends early, ZOR_WALK_SCRIPT names a file of step lines to repeat
// instead), and the walks that once found a fault.
// To look into a walk: ZOR_WALK_LOG names a file for all its steps,
// ZOR_WALK_CHECK_EVERY=1 checks the whole drawings after each step,
// ZOR_WALK_TRACE prints each drawing's state after each step, and
// ZOR_WALK_KEEP names a folder for the drawings a check found apart.

#include <cstdint>
#include <span>

namespace zor::app::walk::test {

// A walk that once found a fault: its seed and length, or the recorded
// steps (lines separated by new lines) when the seed's walk has drifted.
struct TFoundOnce {
    const char* fault;
    std::uint64_t seed;
    int steps;
    const char* script = nullptr;
};

void RunRandomWalk(const char* program, int defaultSteps, int defaultSeconds);
// The walks found in either program, then the program's own.
void RunFoundOnce(const char* program, std::span<const TFoundOnce> own = {});
// A program that cannot start fails the walk, which otherwise walks nothing.
void RunUnstartable(const char* program);

} // namespace zor::app::walk::test
