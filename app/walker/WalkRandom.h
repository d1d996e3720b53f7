#pragma once

#include <cstdint>

namespace zor::app::walk {

// The walk's choices: a sequence that depends on the seed alone, the same on
// every machine and standard library, so a seed repeats a walk anywhere.
class TWalkRandom {
public:
    explicit TWalkRandom(std::uint64_t seed) : state_(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 to n - 1; 0 when n is not above 0.
    int Below(int n) { return n <= 0 ? 0 : int(Next() % std::uint64_t(n)); }
    bool Percent(int percent) { return Below(100) < percent; }
    // lo to hi, both included.
    int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }

private:
    std::uint64_t state_;
};

} // namespace zor::app::walk
