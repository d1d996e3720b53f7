#pragma once

#include "base/HugePages.h"

#include <unistd.h>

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
            char* const before = static_cast<char*>(sbrk(0));
            char* const block = static_cast<char*>(std::malloc(kStep));
            char* const after = static_cast<char*>(sbrk(0));
            const bool onHeap = block && block < after && block + kStep <= after;
            // Only what the heap grew by is untouched.
            char* const fresh = block < before ? before : block;
            if (onHeap && after > before)
                AdviseHugePages(fresh, static_cast<std::size_t>(block + kStep - fresh));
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
