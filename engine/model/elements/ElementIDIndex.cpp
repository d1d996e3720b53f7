/*
 * Stores element pointers in a vector indexed by ID, or in a hash map for IDs the vector may not
 * reach. Reach decides on growth and performs it. Insert and Erase keep size_ counting both
 * stores. An ID can sit in the map while its vector slot is empty, because the vector grew past it
 * later, so Get and the duplicate check in Insert consult both.
 */
#include "model/elements/ElementIDIndex.h"

#include <algorithm>
#include <utility>

namespace zor {

namespace {

// Slack for small drawings and for IDs handed out past the count by edits.
constexpr std::size_t kDenseSlack = 1024;

} // namespace

void TElementIDIndex::Clear() {
    std::vector<TElement*>().swap(dense_);
    far_.Clear();
    size_ = 0;
    reserved_ = 0;
}

void TElementIDIndex::Reserve(std::size_t count) {
    reserved_ = std::max(reserved_, count);
}

void TElementIDIndex::Swap(TElementIDIndex& other) noexcept {
    dense_.swap(other.dense_);
    far_.Swap(other.far_);
    std::swap(size_, other.size_);
    std::swap(reserved_, other.reserved_);
}

bool TElementIDIndex::Reach(std::int32_t id) {
    if (id < 0)
        return false;
    const auto at = static_cast<std::size_t>(id);
    if (at < dense_.size())
        return true;
    // With 10 elements and nothing reserved, limit is 2*11+1024 = 1046: ID 1045 goes in the
    // vector, ID 1046 in the map.
    const std::size_t limit = 2 * std::max(size_ + 1, reserved_) + kDenseSlack;
    if (at >= limit)
        return false;
    // Grows at least twofold, capped at limit: from 100 slots, ID 150 makes 200.
    dense_.resize(std::min(limit, std::max(at + 1, 2 * dense_.size())), nullptr);
    return true;
}

bool TElementIDIndex::Insert(std::int32_t id, TElement* element) {
    if (Reach(id)) {
        TElement*& slot = dense_[static_cast<std::size_t>(id)];
        if (slot || (far_.Size() && far_.Get(id)))
            return false;
        slot = element;
    } else if (!far_.Insert(id, element)) {
        return false;
    }
    ++size_;
    return true;
}

bool TElementIDIndex::Erase(std::int32_t id) {
    if (id >= 0 && static_cast<std::size_t>(id) < dense_.size() && dense_[static_cast<std::size_t>(id)]) {
        dense_[static_cast<std::size_t>(id)] = nullptr;
    } else if (!far_.Erase(id)) {
        return false;
    }
    --size_;
    return true;
}

} // namespace zor
