#pragma once

#include "base/FlatMap.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zor {

class TElement;

// Elements by ID. The IDs of a drawing are mostly small and dense (handed out
// one after another), so those sit in an array indexed by the ID itself; the
// rest (negative, or far beyond the number of elements, as a damaged file may
// hold) in a hash map. The array never grows past a few times the number of
// elements, so no ID can make it huge.
class TElementIDIndex {
public:
    TElementIDIndex() = default;
    TElementIDIndex(const TElementIDIndex&) = delete;
    TElementIDIndex& operator=(const TElementIDIndex&) = delete;

    std::size_t Size() const { return size_; }
    void Clear();
    // Room for count elements: the array may then reach IDs up to about twice
    // the count without growing.
    void Reserve(std::size_t count);
    void Swap(TElementIDIndex& other) noexcept;

    // The element stored for id; none when there is none.
    TElement* Get(std::int32_t id) const {
        if (id >= 0 && static_cast<std::size_t>(id) < dense_.size()) {
            if (TElement* element = dense_[static_cast<std::size_t>(id)])
                return element;
            // Stored before the array reached so far.
            return far_.Size() ? far_.Get(id) : nullptr;
        }
        return far_.Get(id);
    }
    // Stores the element unless the ID has one already; false then, and
    // nothing changes.
    bool Insert(std::int32_t id, TElement* element);
    // False when the ID had no element.
    bool Erase(std::int32_t id);
    // Bytes the array takes; for tests of damaged files.
    std::size_t DenseBytes() const { return dense_.capacity() * sizeof(TElement*); }

private:
    // Whether the array may grow to hold id, and does.
    bool Reach(std::int32_t id);

    std::vector<TElement*> dense_;
    TFlatMap<std::int32_t, TElement*> far_;
    std::size_t size_ = 0;
    std::size_t reserved_ = 0;
};

} // namespace zor
