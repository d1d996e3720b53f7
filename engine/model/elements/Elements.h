#pragma once

#include "base/FlatMap.h"
#include "io/Stream.h"
#include "model/math/CADTypes.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace zor {

class IElementOwner;
class TElement;

// A list of elements that does not own them: the document's elements, a
// layer's, an element's labels, children and connectors.
class TElements {
public:
    using TChangeFunction = std::function<void(TElement* element, bool removed)>;
    using TReadFunction = std::function<void(TElement& element)>;

    explicit TElements(IElementOwner* document = nullptr);
    // Empties the list; the elements are not freed.
    ~TElements();
    TElements(const TElements&) = delete;
    TElements& operator=(const TElements&) = delete;

    // Called after an element came into the list (removed false) or left it;
    // an empty function ends the notices.
    void SetOnChange(TChangeFunction function);

    IElementOwner* GetDocument() const { return document_; }
    // The list's document and, recursively, every element's.
    void SetDocument(IElementOwner* document);

    // An element already listed keeps its place: its index is returned and no
    // notice is sent. Otherwise it is appended with a notice.
    int Add(TElement* element);
    // An index below 0 or above Count appends. No check for duplicates.
    void Insert(int index, TElement* element);
    // std::out_of_range outside 0..Count-1.
    void Delete(int index);
    // Through Delete; an element that is not listed is ignored.
    void Remove(TElement* element);
    // Room for count more elements, in the list and in its index when it
    // keeps one or makes one later, so that listing a large tree does not
    // grow both step by step.
    void Reserve(std::size_t count);
    // Without notices and without freeing.
    void Clear();
    // Drawing order, without notice; std::out_of_range outside 0..Count-1.
    void Move(int fromIndex, int toIndex);

    int Count() const { return static_cast<int>(items_.size()); }
    // std::out_of_range outside 0..Count-1.
    TElement* GetItem(int index) const;
    int IndexOf(const TElement* element) const;
    bool Contains(const TElement* element) const;
    // The first element with that ID, or none.
    TElement* FindByID(std::int32_t id) const;
    const std::vector<TElement*>& Items() const { return items_; }

    // The empty rectangle for an empty list; otherwise the first element's
    // rectangle united with each later one.
    TCADRect GetRect() const { return RectOf(Items()); }
    // The same for any sequence of elements.
    static TCADRect RectOf(const std::vector<TElement*>& items);

    // Exchanges the elements of two lists; documents and notices stay.
    void Swap(TElements& other);

    // Changes whenever the list's members or their order change, and is never
    // the same for two lists: what keeps positions of a list can tell when
    // they are out of date.
    std::uint64_t GetOrderStamp() const;

    // Element list record: count, GUID, version 1, each element in factory
    // form. Depth: the element records around this list.
    void SaveToStream(io::Stream& stream, int depth = 0) const;
    // Replaces the list by the record's elements, made in the list's document
    // and each added with a notice once the whole record has been read; the
    // new elements belong to the caller. Damage raises the io::StreamError
    // family and frees what was read, leaving the list as it was. eachRead
    // sees every element of the list as soon as it is read, while its bytes
    // are still in the cache.
    void LoadFromStream(io::Stream& stream, int depth = 0, const TReadFunction& eachRead = {});

private:
    // What few lists need: made when a long list is first searched for
    // membership, when a stamp is asked for or a listener is set. Out of
    // line, as every element with children, labels or connectors has three lists.
    struct TLookup {
        // How often each element is listed, kept up to date once made.
        std::unique_ptr<TFlatMap<const TElement*, int>> index;
        // 0 while no stamp was handed out since the last change.
        std::uint64_t orderStamp = 0;
        TChangeFunction onChange;
    };

    TLookup& Lookup() const;
    // The index of a list long enough to keep one, made when first wanted
    // with room for room elements.
    TFlatMap<const TElement*, int>& Index(std::size_t room) const;
    void Notify(TElement* element, bool removed) const;
    void Indexed(TElement* element);
    void Unindexed(TElement* element);
    void Reordered();

    void Append(TElement* element);

    IElementOwner* document_;
    // Inline: a list that holds elements costs one allocation, its array.
    std::vector<TElement*> items_;
    mutable std::unique_ptr<TLookup> lookup_;
};

} // namespace zor
