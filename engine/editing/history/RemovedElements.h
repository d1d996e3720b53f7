#pragma once

#include <memory>
#include <unordered_map>

namespace zor {

class TElement;

// The elements that commands took out of a drawing, and new ones that an add
// command has not yet put in: they wait here, alive and with their IDs, for a
// command to bring them back. Commands only refer to elements; this store
// owns them until the edit service ends or its document is replaced.
class TRemovedElements {
public:
    TRemovedElements() = default;
    ~TRemovedElements();
    TRemovedElements(const TRemovedElements&) = delete;
    TRemovedElements& operator=(const TRemovedElements&) = delete;

    // Keeps the element; none is ignored.
    TElement* Keep(std::unique_ptr<TElement> element);
    bool Contains(const TElement* element) const;
    // Hands a kept element back; none when it is not kept here.
    std::unique_ptr<TElement> Take(const TElement* element);
    int Count() const { return static_cast<int>(elements_.size()); }
    // Frees every kept element.
    void Clear();

private:
    std::unordered_map<const TElement*, std::unique_ptr<TElement>> elements_;
};

} // namespace zor
