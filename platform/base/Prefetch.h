#pragma once

#include <cstddef>
#include <vector>

namespace zor {

// Asks for an object's first and last cache lines to be brought in: a pass
// over a large drawing's elements in list order otherwise waits for each
// element's memory in turn, and fetching a few places ahead overlaps the
// waits. Only the two ends: the pointers lead an element and its small
// fields close it, and asking for every line fills the processor's queue of
// misses, so that the asking itself stalls.
inline void PrefetchEnds(const void* object, std::size_t size) {
    const auto* at = static_cast<const char*>(object);
    __builtin_prefetch(at);
    __builtin_prefetch(at + size - 1);
}

// How many places ahead of a pass over a list to fetch.
inline constexpr std::size_t kPrefetchAhead = 8;

// In a pass over items at index i: fetches the object a few places on.
template <typename T>
inline void PrefetchAhead(const std::vector<T*>& items, std::size_t i) {
    if (i + kPrefetchAhead < items.size())
        PrefetchEnds(items[i + kPrefetchAhead], sizeof(T));
}

} // namespace zor
