#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

namespace zor {

inline constexpr std::size_t kHugePage = std::size_t{2} << 20;

// Tells the system it may back the whole huge pages inside the range with
// huge pages. Memory first touched in pieces of 4 KB costs a page fault each,
// and on a virtual machine that costs more than whatever fills the memory.
// Only advice: where refused, small pages as before.
inline void AdviseHugePages(void* start, std::size_t bytes) {
    const auto from = (reinterpret_cast<std::uintptr_t>(start) + kHugePage - 1) & ~(kHugePage - 1);
    const auto to = (reinterpret_cast<std::uintptr_t>(start) + bytes) & ~(kHugePage - 1);
    if (from < to)
        (void)madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

} // namespace zor
