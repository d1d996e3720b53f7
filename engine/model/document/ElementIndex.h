#pragma once

#include "base/FlatMap.h"
#include "model/document/DocumentNotices.h"
#include "model/math/CADTypes.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace zor {

class TCADViewData;
class TElement;
class TElements;

// Where the elements of a document lie, on a grid of square cells, so that
// what lies near the pointer is found without walking the whole drawing. An
// element's reach is its extent, its labels' extents and its connection
// points. The document's notices keep the index current; it is built when
// first asked and again after the document was replaced.
class TElementIndex final : public IDocumentListener {
public:
    explicit TElementIndex(TCADViewData& document, double cellSize = 20);
    ~TElementIndex() override;
    TElementIndex(const TElementIndex&) = delete;
    TElementIndex& operator=(const TElementIndex&) = delete;

    // The document's listed elements (members of groups included) whose reach
    // overlaps the rectangle, touching counts; each once, in no order.
    std::vector<TElement*> Near(const TCADRect& box) const;
    // The same with each one's kept extent (none where Extent measures it
    // when asked), in the order of the elements' addresses: a paint of the
    // whole drawing tests every extent, and finds them here without a look-up.
    struct TNear {
        TElement* element;
        const TCADRect* extent;
    };
    std::vector<TNear> NearWithExtents(const TCADRect& box) const;
    // The same into a list whose room is kept, in no order and an element
    // in several cells more than once: for a caller that sorts in steps.
    void NearWithExtentsUnsorted(const TCADRect& box, std::vector<TNear>& found) const;
    // Those of the elements that the list holds, in the list's order.
    std::vector<TElement*> InListOrder(const TElements& list, const std::vector<TElement*>& elements) const;
    // The element's place in the list (its first place when listed twice);
    // -1 when the list does not hold it.
    int PlaceIn(const TElements& list, const TElement& element) const;
    // The places of one list's elements, for many questions in a row; valid
    // until the list or the index changes.
    class TPlaces {
    public:
        // -1 for an element the list does not hold.
        int Find(const TElement& element) const;
        // Asks the processor for the element's place, for a Find a little later.
        static void Prefetch(const TElement& element);

    private:
        friend class TElementIndex;
        const TElements* list_ = nullptr;
        std::uint64_t stamp_ = 0;
        // Each element keeps its place in the list last made; a table is
        // made only when an element's place was overwritten by another
        // list's, or to tell that the list does not hold it.
        // Apart rather than side by side: twelve bytes a slot, not sixteen.
        mutable std::vector<const TElement*> keys_;
        mutable std::vector<std::int32_t> places_;
        void Rebuild(const TElements& list);
        int FindInTable(const TElement& element) const;
        std::size_t Slot(const TElement* element) const;
    };
    const TPlaces& PlacesOf(const TElements& list) const;
    // The reach of an element the document lists, as last noted; none for others.
    const TCADRect* Reach(const TElement& element) const;
    // The element's extent (TElement::GetRect), kept for the elements the
    // document lists, so that a large selection does not walk every group's
    // members again on each change; measured anew for others.
    TCADRect Extent(const TElement& element) const;
    // rect joined with the Extent of each element listed, in list order.
    TCADRect JoinedExtent(const std::vector<TElement*>& elements, TCADRect rect) const;
    // The kept extent, the same until the change stamp moves; none for an
    // element measured when asked.
    const TCADRect* KeptExtent(const TElement& element) const;
    // Changes with every notice taken and is never the same for two indexes:
    // what keeps something worked out from the elements' places can tell
    // when it is out of date.
    std::uint64_t GetChangeStamp() const { return changeStamp_; }

    void ElementAdded(TElement& element) override;
    void ElementRemoved(TElement& element) override;
    void ElementChanged(TElement& element) override;
    void DocumentReplaced() override;

private:
    friend class TCADViewData;
    // The document's own index, which keeps each entry's slot in its element.
    struct TSlotsInElements {};
    TElementIndex(TCADViewData& document, TSlotsInElements);

    // Cells are numbered within 32 bits (see Cell): a drawing's entries take
    // less room.
    struct TCells {
        std::int32_t left, bottom, right, top;
    };
    // Its cells are worked out from its reach when needed: a drawing has
    // an entry for every element. Most reach as far as their extent; the
    // others' reach is kept apart, at reachAt - 1 in reaches_.
    struct TEntry {
        TElement* element;
        TCADRect extent;
        std::uint32_t reachAt;
        bool sizesItself;
    };
    struct TReach {
        TCADRect reach;
        // Its entry's place in entries_.
        std::uint32_t entry;
    };
    struct TPlacement {
        TCells cells;
        bool everywhere;
    };

    void Build() const;
    void Insert(TElement& element) const;
    // The cells of a reach, or everywhere.
    TPlacement PlacementOf(const TCADRect& reach) const;
    std::vector<TElement*>& CellList(std::int64_t key) const;
    const TEntry* EntryOf(const TElement& element) const;
    // The element's entry's place plus one; 0 when it has none.
    std::uint32_t SlotOf(const TElement& element) const;
    void NoteSlot(const TElement& element, std::uint32_t slot) const;
    const TCADRect& ReachOf(const TEntry& entry) const;
    // Notes the reach of the entry at slot, which has none kept apart yet.
    void KeepReach(std::size_t slot, const TCADRect& reach) const;
    void Erase(const TElement& element) const;
    // The element and the groups above it: a member's change moves its group's
    // extent. Noted now, worked out at the next question, so that an edit of
    // thousands of members measures each group once.
    void Update(TElement& element) const;
    void Settle() const;
    // The elements added since the last question, in the order they came:
    // a large batch (an import, a paste) is indexed at once, not one by one.
    void TakeAdded() const;
    std::int64_t Cell(double v) const;
    std::int32_t CellOf(double v) const;
    static std::int64_t Key(std::int64_t x, std::int64_t y) { return (x << 32) ^ (y & 0xffffffff); }

    void NoteChange();

    TCADViewData& document_;
    double cellSize_;
    std::uint64_t changeStamp_ = 0;
    mutable bool built_ = false;
    // Flat, so that building the index for a whole drawing allocates little:
    // each entry's place in entries_ plus one, by element.
    mutable std::vector<TEntry> entries_;
    mutable std::vector<TReach> reaches_;
    // Only for an index beside the document's own, which keeps the slots in
    // the elements instead.
    bool slotsInElements_ = false;
    mutable TFlatMap<const TElement*, std::uint32_t> entryOf_;
    // Each filled cell's list (emptied ones stay), and its place plus one by key.
    mutable std::vector<std::vector<TElement*>> cells_;
    mutable TFlatMap<std::int64_t, std::uint32_t> cellOf_;
    // Elements too large (or too damaged) for cells: always candidates.
    mutable std::vector<TElement*> everywhere_;
    mutable std::unordered_set<TElement*> pending_;
    mutable std::vector<TElement*> added_;

    // The places of each list's elements as of its order stamp, in an open
    // table: a drawing's list is sorted anew by every repaint, and a map of
    // its tens of thousands of elements must be made again quickly.
    mutable std::unordered_map<const TElements*, TPlaces> places_;
    // Calls add(element, entry) for each entry whose reach overlaps the box,
    // an element in several cells more than once.
    template <class Add>
    void ForEachNear(const TCADRect& box, std::size_t& expected, Add add) const;
};

// The element's reach: everything of it that a capture or a snap can find,
// that is its extent, its labels' extents, its connection points, the whole
// circles and ellipses of its arcs (their centres and nearest points), and
// the same of its members.
TCADRect ElementReach(const TElement& element);

} // namespace zor
