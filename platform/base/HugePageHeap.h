#pragma once

#include "base/HugePages.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace zor {

// Lets a long run of small allocations (a large drawing being built) take
// fresh heap memory in huge pages: the heap grows a step at a time, and each
// step is advised for huge pages before anything touches it. The allocator
// carves small blocks from the top of its heap, so one step serves thousands
// of them. Only the heap of the main thread grows so; where the allocator
// does not place a step on it, the run goes on as before.
class THugePageHeap {
public:
    // Bytes of one step. At most the largest block the allocator learns to
    // take from its heap rather than from a mapping of its own, and half the
    // free top it keeps, so that freeing the step leaves it in place.
    static constexpr std::size_t kStep = std::size_t{30} << 20;

    THugePageHeap() { Grow(); }
    THugePageHeap(const THugePageHeap&) = delete;
    THugePageHeap& operator=(const THugePageHeap&) = delete;

    // Between allocations: a new step once the heap grew past the last one.
    void Keep() {
        if (active_ && sbrk(0) != end_)
            Grow();
    }

private:
    void Grow() {
        // A first block of the size may get a mapping of its own; freeing it
        // teaches the allocator to take the next from the heap.
        for (int attempt = 0; attempt < 2; ++attempt) {
            // Addresses as numbers: the block is compared with the heap's
            // end, which lies outside it.
            const auto before = reinterpret_cast<std::uintptr_t>(sbrk(0));
            void* const block = std::malloc(kStep);
            const auto start = reinterpret_cast<std::uintptr_t>(block);
            const auto after = reinterpret_cast<std::uintptr_t>(sbrk(0));
            const bool onHeap = block && start < after && start + kStep <= after;
            // Only what the heap grew by is untouched.
            const std::uintptr_t fresh = start < before ? before : start;
            if (onHeap && after > before)
                AdviseHugePages(reinterpret_cast<char*>(fresh), start + kStep - fresh);
            std::free(block);
            if (onHeap) {
                end_ = sbrk(0);
                return;
            }
        }
        active_ = false;
    }

    void* end_ = nullptr;
    bool active_ = true;
};

} // namespace zor
