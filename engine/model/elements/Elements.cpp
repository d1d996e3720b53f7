#include "model/elements/Elements.h"

#include "com/Guid.h"
#include "model/elements/Element.h"
#include "model/elements/ElementFactory.h"
#include "model/records/RecordGuids.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

namespace zor {

namespace {

// Lists up to this long are searched; longer ones keep an index.
constexpr std::size_t kIndexFrom = 32;

constexpr std::int32_t kElementListVersion = 1;

void CheckIndex(int index, int count) {
    if (index < 0 || index >= count)
        throw std::out_of_range("Element index " + std::to_string(index) + " out of range");
}

} // namespace

namespace {

std::uint64_t NextOrderStamp() {
    static std::atomic<std::uint64_t> clock{0};
    return ++clock;
}

} // namespace

TElements::TElements(IElementOwner* document) : document_(document) {}

TElements::~TElements() = default;

TElements::TLookup& TElements::Lookup() const {
    if (!lookup_)
        lookup_ = std::make_unique<TLookup>();
    return *lookup_;
}

void TElements::SetOnChange(TChangeFunction function) {
    if (function || lookup_)
        Lookup().onChange = std::move(function);
}

void TElements::Notify(TElement* element, bool removed) const {
    if (lookup_ && lookup_->onChange)
        lookup_->onChange(element, removed);
}

// A stamp is made only when one is asked for: a change just forgets it.
std::uint64_t TElements::GetOrderStamp() const {
    TLookup& lookup = Lookup();
    if (lookup.orderStamp == 0)
        lookup.orderStamp = NextOrderStamp();
    return lookup.orderStamp;
}

void TElements::Reordered() {
    if (lookup_)
        lookup_->orderStamp = 0;
}

void TElements::SetDocument(IElementOwner* document) {
    document_ = document;
    for (TElement* element : Items())
        element->SetDocument(document);
}

void TElements::Indexed(TElement* element) {
    if (lookup_ && lookup_->index)
        lookup_->index->Set(element, lookup_->index->Get(element) + 1);
}

void TElements::Unindexed(TElement* element) {
    if (!lookup_ || !lookup_->index)
        return;
    auto& index = *lookup_->index;
    const int count = index.Get(element);
    if (count > 1)
        index.Set(element, count - 1);
    else
        index.Erase(element);
}

TFlatMap<const TElement*, int>& TElements::Index(std::size_t room) const {
    auto& index = Lookup().index;
    if (!index) {
        index = std::make_unique<TFlatMap<const TElement*, int>>();
        // As long as the list has room for: a list reserved for a large tree
        // and searched while it fills is indexed once.
        index->Reserve(std::max(room, items_.capacity()));
        for (const TElement* item : items_)
            index->Set(item, index->Get(item) + 1);
    }
    return *index;
}

bool TElements::Contains(const TElement* element) const {
    if (items_.size() < kIndexFrom)
        return IndexOf(element) >= 0;
    return Index(items_.size()).Get(element) != 0;
}

int TElements::Add(TElement* element) {
    if (Contains(element))
        return IndexOf(element);
    Append(element);
    Indexed(element);
    Reordered();
    Notify(element, false);
    return Count() - 1;
}

// A list that gets one element mostly gets a few: room for them at once.
void TElements::Append(TElement* element) {
    if (items_.capacity() == 0)
        items_.reserve(4);
    items_.push_back(element);
}

void TElements::Insert(int index, TElement* element) {
    if (index < 0 || index >= Count())
        Append(element);
    else
        items_.insert(items_.begin() + index, element);
    Indexed(element);
    Reordered();
    Notify(element, false);
}

void TElements::Delete(int index) {
    CheckIndex(index, Count());
    TElement* element = items_[static_cast<std::size_t>(index)];
    items_.erase(items_.begin() + index);
    Unindexed(element);
    Reordered();
    Notify(element, true);
}

void TElements::Remove(TElement* element) {
    if (!Contains(element))
        return;
    Delete(IndexOf(element));
}

void TElements::Reserve(std::size_t count) {
    const std::size_t wanted = items_.size() + count;
    if (wanted > items_.capacity())
        items_.reserve(std::max(wanted, 2 * items_.capacity()));
    // An index is made only when membership is asked for: a layer's list
    // filled through the document's door never is.
    if (lookup_ && lookup_->index)
        lookup_->index->Reserve(wanted);
}

void TElements::Clear() {
    items_.clear();
    if (lookup_)
        lookup_->index.reset();
    Reordered();
}

void TElements::Move(int fromIndex, int toIndex) {
    CheckIndex(fromIndex, Count());
    CheckIndex(toIndex, Count());
    TElement* element = items_[static_cast<std::size_t>(fromIndex)];
    items_.erase(items_.begin() + fromIndex);
    items_.insert(items_.begin() + toIndex, element);
    Reordered();
}

TElement* TElements::GetItem(int index) const {
    CheckIndex(index, Count());
    return items_[static_cast<std::size_t>(index)];
}

int TElements::IndexOf(const TElement* element) const {
    const std::vector<TElement*>& items = items_;
    // An element listed once is looked for from the end: edits of many
    // elements (deleting everything) mostly take them from there, and a long
    // list walked from the front for each would make such an edit quadratic.
    if (items.size() >= kIndexFrom && Contains(element) && lookup_->index->Get(element) == 1) {
        const auto found = std::find(items.rbegin(), items.rend(), element);
        if (found != items.rend())
            return static_cast<int>(items.rend() - found) - 1;
    }
    const auto found = std::find(items.begin(), items.end(), element);
    return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

TElement* TElements::FindByID(std::int32_t id) const {
    for (TElement* element : Items())
        if (element->GetID() == id)
            return element;
    return nullptr;
}

TCADRect TElements::RectOf(const std::vector<TElement*>& items) {
    if (items.empty())
        return {};
    TCADRect rect = items.front()->GetRect();
    for (std::size_t i = 1; i < items.size(); ++i)
        UnionCADRect(rect, rect, items[i]->GetRect());
    return rect;
}

void TElements::Swap(TElements& other) {
    items_.swap(other.items_);
    // The listeners stay with their lists.
    if (lookup_ || other.lookup_)
        std::swap(Lookup().index, other.Lookup().index);
    Reordered();
    other.Reordered();
}

void TElements::SaveToStream(io::Stream& stream, int depth) const {
    const std::vector<TElement*>& items = Items();
    stream.WriteValues(io::StoredCount(items.size()), ElementListGuid, kElementListVersion);
    for (const TElement* element : items)
        ElementFactory().WriteElement(*element, stream, depth);
}

void TElements::LoadFromStream(io::Stream& stream, int depth, const TReadFunction& eachRead) {
    const std::int32_t count = stream.ReadInt32();
    const std::int32_t version = com::ReadOptionalGuid(stream, ElementListGuid) ? stream.ReadInt32() : 0;
    // Bare element records in lists without GUID, the factory form after it.
    stream.RequireAvailable(count, version == 0 ? kMinElementRecordSize : kMinFactoryFormSize, "element count");

    std::vector<std::unique_ptr<TElement>> read;
    read.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        if (version == 0) {
            auto element = std::make_unique<TElement>(document_);
            element->LoadFromStream(stream, depth);
            read.push_back(std::move(element));
        } else if (auto element = ElementFactory().ReadElement(stream, document_, depth)) {
            read.push_back(std::move(element));
        } else {
            continue;
        }
        if (eachRead)
            eachRead(*read.back());
    }

    // Fresh elements cannot be listed already: no search.
    Clear();
    if (read.empty())
        return;
    items_.reserve(read.size());
    for (auto& element : read) {
        items_.push_back(element.release());
        // A listener may have asked for membership, which builds the index.
        Indexed(items_.back());
        Reordered();
        Notify(items_.back(), false);
    }
}

} // namespace zor
