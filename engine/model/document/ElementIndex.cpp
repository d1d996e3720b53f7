#include "model/document/ElementIndex.h"

#include "model/document/CADViewData.h"
#include "model/elements/Element.h"
#include "model/geometry/CADGeometries.h"
#include "model/geometry/GeometryVisitor.h"
#include "model/math/CADGeometryFunction.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>

namespace zor {

namespace {

// An element spread over more cells than this is checked for every query.
constexpr std::int64_t kMaxCells = 4096;

void Extend(TCADRect& r, const TCADRect& more) {
    r.Left = std::min(r.Left, more.Left);
    r.Right = std::max(r.Right, more.Right);
    r.Bottom = std::min(r.Bottom, more.Bottom);
    r.Top = std::max(r.Top, more.Top);
}

std::uint64_t NextChangeStamp() {
    static std::atomic<std::uint64_t> clock{0};
    return ++clock;
}

bool Finite(const TCADRect& r) {
    return std::isfinite(r.Left) && std::isfinite(r.Right) && std::isfinite(r.Bottom) && std::isfinite(r.Top);
}

} // namespace

namespace {

// The whole circle or ellipse of each arc, ellipse and elliptic arc: their
// centres and their exact nearest points lie within, the approximations an
// extent is made of may miss both.
class TCurveBounds final : public TSelectiveGeometryVisitor {
public:
    explicit TCurveBounds(TCADRect& reach) : reach_(reach) {}
    void VisitArc(TArcGeometry& geometry) override {
        if (!geometry.HasPoints(3))
            return;
        TCADPoint centre;
        double radius = 0;
        ArcCenterRadius(geometry.GetPointArray(), centre, radius);
        Add(centre, radius, radius);
    }
    void VisitEllipse(TEllipseGeometry& geometry) override { AddEllipse(geometry); }
    void VisitEllipticArc(TEllipticArcGeometry& geometry) override { AddEllipse(geometry); }

private:
    void AddEllipse(const TSimpleGeometry& geometry) {
        if (!geometry.HasPoints(3))
            return;
        const TCADArrayPoint& p = geometry.GetPointArray();
        Add(p[0], std::fabs(p[1].X) + std::fabs(p[2].X), std::fabs(p[1].Y) + std::fabs(p[2].Y));
    }
    void Add(const TCADPoint& c, double halfWidth, double halfHeight) {
        Extend(reach_, MakeCADRect(c.X - halfWidth, c.Y + halfHeight, c.X + halfWidth, c.Y - halfHeight));
    }

    TCADRect& reach_;
};

// The element's extent, as TElement::GetRect measures it: a group's is its
// members' joined in list order, each taken from memberExtent.
template <class MemberExtent>
TCADRect ExtentWith(const TElement& element, const MemberExtent& memberExtent) {
    const std::vector<TElement*>& members = element.GetChildren().Items();
    if (members.empty())
        return element.GetRect();
    TCADRect rect = memberExtent(*members.front());
    for (std::size_t i = 1; i < members.size(); ++i)
        UnionCADRect(rect, rect, memberExtent(*members[i]));
    return rect;
}

// The element's own parts of its reach, its members left out; its extent,
// measured on the way, goes to extent.
template <class MemberExtent>
TCADRect OwnReach(const TElement& element, TCADRect& extent, const MemberExtent& memberExtent) {
    const TCADRect rect = ExtentWith(element, memberExtent);
    extent = rect;
    TCADRect reach = rect;
    if (TGeometry* geometry = element.GetGeometry()) {
        TCurveBounds curves(reach);
        geometry->Accept(curves);
    }
    for (const TElement* label : element.GetLabels().Items())
        Extend(reach, label->GetRect());
    const TCADArrayPoint& points = element.GetConnectionPoints().GetPointArray();
    if (!points.empty()) {
        // Without a geometry the centre is the extent's, measured already.
        const TCADPoint centre = element.GetGeometry() ? element.GetCenter() : CADRectCenter(rect);
        for (const TCADPoint& p : points)
            Extend(reach, MakeCADRect(p.X + centre.X, p.Y + centre.Y, p.X + centre.X, p.Y + centre.Y));
    }
    return reach;
}

// The element's own parts and each member's reach; a member's reach and
// extent come from kept(member) where it has them (a TKept), else are
// measured here.
template <class Kept>
TCADRect MeasureWith(const TElement& element, int depth, TCADRect& extent, const Kept& kept) {
    const auto memberExtent = [&](const TElement& member) {
        const auto entry = kept(member);
        return entry ? entry->extent : member.GetRect();
    };
    TCADRect reach = OwnReach(element, extent, memberExtent);
    if (depth < kMaxElementNesting)
        for (const TElement* child : element.GetChildren().Items()) {
            if (const auto entry = kept(*child)) {
                Extend(reach, entry->reach);
            } else {
                TCADRect childExtent;
                Extend(reach, MeasureWith(*child, depth + 1, childExtent, kept));
            }
        }
    return reach;
}

struct TKept {
    TCADRect extent, reach;
};

TCADRect MeasuredReach(const TElement& element, int depth, TCADRect& extent) {
    return MeasureWith(element, depth, extent, [](const TElement&) { return std::optional<TKept>(); });
}

// A parts list lays itself out and an embedded object takes its object's size
// without a notice: an extent that holds either is measured when asked.
bool SizesItself(const TElement& element, int depth = 0) {
    if (element.GetKind() == etGrid || element.GetKind() == etOle)
        return true;
    if (depth < kMaxElementNesting)
        for (const TElement* child : element.GetChildren().Items())
            if (SizesItself(*child, depth + 1))
                return true;
    return false;
}

} // namespace

TCADRect ElementReach(const TElement& element) {
    TCADRect extent;
    return MeasuredReach(element, 0, extent);
}

TElementIndex::TElementIndex(TCADViewData& document, double cellSize)
    : document_(document), cellSize_(cellSize > 0 ? cellSize : 20), changeStamp_(NextChangeStamp()) {
    document_.Notices().Subscribe(*this);
}

TElementIndex::TElementIndex(TCADViewData& document, TSlotsInElements) : TElementIndex(document) {
    slotsInElements_ = true;
}

std::uint32_t TElementIndex::SlotOf(const TElement& element) const {
    if (!slotsInElements_)
        return entryOf_.Get(&element);
    // Checked: a copy, or an element of an index built before, may hold a slot that is not its own.
    const std::uint32_t slot = element.indexSlot_;
    return slot && slot <= entries_.size() && entries_[slot - 1].element == &element ? slot : 0;
}

void TElementIndex::NoteSlot(const TElement& element, std::uint32_t slot) const {
    if (slotsInElements_)
        element.indexSlot_ = slot;
    else
        entryOf_.Set(&element, slot);
}

void TElementIndex::NoteChange() {
    changeStamp_ = NextChangeStamp();
}

TElementIndex::~TElementIndex() {
    document_.Notices().Unsubscribe(*this);
}

std::int32_t TElementIndex::CellOf(double v) const {
    return static_cast<std::int32_t>(Cell(v));
}

std::int64_t TElementIndex::Cell(double v) const {
    // A huge or non-finite coordinate (of a damaged element, or a query
    // around one) takes the outermost cell; NaN takes cell 0, as its
    // comparisons find nothing anyway. Far inside 64 bits, so that spans and
    // their products stay exact.
    constexpr double kOutermost = 1 << 30;
    const double cell = std::floor(v / cellSize_);
    if (std::isnan(cell))
        return 0;
    return static_cast<std::int64_t>(std::clamp(cell, -kOutermost, kOutermost));
}

void TElementIndex::Build() const {
    pending_.clear();
    // Built after a large batch: its list is not kept.
    std::vector<TElement*>().swap(added_);
    entries_.clear();
    reaches_.clear();
    entryOf_.Clear();
    cells_.clear();
    cellOf_.Clear();
    everywhere_.clear();
    const std::vector<TElement*>& items = document_.GetElements().Items();
    entries_.reserve(items.size());
    if (!slotsInElements_)
        entryOf_.Reserve(items.size());
    for (TElement* element : items)
        if (!SlotOf(*element)) {
            entries_.push_back({element, {}, 0, SizesItself(*element)});
            NoteSlot(*element, static_cast<std::uint32_t>(entries_.size()));
        }

    // Each element measured once, members before their groups: a group
    // reaches as far as its own parts and its members' reaches, and spans
    // its members' extents. Marked before it is measured and nested no
    // deeper than groups are, so that a damaged chain ends.
    enum : std::uint8_t { kNotYet, kMeasuring, kMeasured };
    std::vector<std::uint8_t> measured(entries_.size(), kNotYet);
    int nesting = 0;
    const auto kept = [&](const auto& self, const TElement& element) -> std::optional<TKept> {
        const std::uint32_t slot = SlotOf(element);
        if (!slot || (measured[slot - 1] == kNotYet && nesting > kMaxElementNesting))
            return std::nullopt;
        TEntry& entry = entries_[slot - 1];
        if (measured[slot - 1] == kNotYet) {
            measured[slot - 1] = kMeasuring;
            ++nesting;
            const TCADRect reach = MeasureWith(element, 0, entry.extent,
                                               [&](const TElement& member) { return self(self, member); });
            --nesting;
            KeepReach(slot - 1, reach);
            measured[slot - 1] = kMeasured;
        }
        // An element of a damaged chain met again while it is measured
        // reaches nowhere yet.
        return TKept{entry.extent, measured[slot - 1] == kMeasured ? ReachOf(entry) : TCADRect{}};
    };
    for (TEntry& entry : entries_)
        kept(kept, *entry.element);

    // The cells counted first, so that each list is allocated once.
    std::vector<std::uint32_t> counts;
    const auto forEachCell = [&](auto visit) {
        for (const TEntry& entry : entries_)
            if (const TPlacement placement = PlacementOf(ReachOf(entry)); !placement.everywhere)
                for (std::int64_t x = placement.cells.left; x <= placement.cells.right; ++x)
                    for (std::int64_t y = placement.cells.bottom; y <= placement.cells.top; ++y)
                        visit(entry, Key(x, y));
    };
    forEachCell([&](const TEntry&, std::int64_t key) {
        std::uint32_t at = cellOf_.Get(key);
        if (!at) {
            counts.push_back(0);
            at = static_cast<std::uint32_t>(counts.size());
            cellOf_.Insert(key, at);
        }
        ++counts[at - 1];
    });
    cells_.resize(counts.size());
    for (std::size_t i = 0; i < counts.size(); ++i)
        cells_[i].reserve(counts[i]);
    forEachCell([&](const TEntry& entry, std::int64_t key) { cells_[cellOf_.Get(key) - 1].push_back(entry.element); });
    for (const TEntry& entry : entries_)
        if (PlacementOf(ReachOf(entry)).everywhere)
            everywhere_.push_back(entry.element);
    built_ = true;
}

TElementIndex::TPlacement TElementIndex::PlacementOf(const TCADRect& reach) const {
    TPlacement placement{{}, true};
    if (Finite(reach) && std::fabs(reach.Left) < 1e12 && std::fabs(reach.Right) < 1e12 &&
        std::fabs(reach.Bottom) < 1e12 && std::fabs(reach.Top) < 1e12) {
        placement.cells = {CellOf(reach.Left), CellOf(reach.Bottom), CellOf(reach.Right), CellOf(reach.Top)};
        const std::int64_t width = std::int64_t{placement.cells.right} - placement.cells.left + 1;
        const std::int64_t height = std::int64_t{placement.cells.top} - placement.cells.bottom + 1;
        placement.everywhere = width > kMaxCells || height > kMaxCells || width * height > kMaxCells;
    }
    return placement;
}

std::vector<TElement*>& TElementIndex::CellList(std::int64_t key) const {
    std::uint32_t at = cellOf_.Get(key);
    if (!at) {
        cells_.emplace_back();
        at = static_cast<std::uint32_t>(cells_.size());
        cellOf_.Insert(key, at);
    }
    return cells_[at - 1];
}

const TCADRect& TElementIndex::ReachOf(const TEntry& entry) const {
    return entry.reachAt ? reaches_[entry.reachAt - 1].reach : entry.extent;
}

void TElementIndex::KeepReach(std::size_t slot, const TCADRect& reach) const {
    TEntry& entry = entries_[slot];
    const TCADRect& extent = entry.extent;
    if (reach.Left == extent.Left && reach.Right == extent.Right && reach.Bottom == extent.Bottom &&
        reach.Top == extent.Top)
        return;
    reaches_.push_back({reach, static_cast<std::uint32_t>(slot)});
    entry.reachAt = static_cast<std::uint32_t>(reaches_.size());
}

const TElementIndex::TEntry* TElementIndex::EntryOf(const TElement& element) const {
    const std::uint32_t slot = SlotOf(element);
    return slot ? &entries_[slot - 1] : nullptr;
}

void TElementIndex::Insert(TElement& element) const {
    TEntry entry{&element, {}, 0, SizesItself(element)};
    // Members come before their group: their entries are current unless a
    // change waits, and then the group is measured again with them.
    const TCADRect reach = MeasureWith(element, 0, entry.extent, [this](const TElement& member) {
        const TEntry* kept = EntryOf(member);
        return kept && !kept->sizesItself && !pending_.contains(const_cast<TElement*>(&member))
                   ? std::optional<TKept>(TKept{kept->extent, ReachOf(*kept)})
                   : std::nullopt;
    });
    const TPlacement placement = PlacementOf(reach);
    if (placement.everywhere) {
        everywhere_.push_back(&element);
    } else {
        for (std::int64_t x = placement.cells.left; x <= placement.cells.right; ++x)
            for (std::int64_t y = placement.cells.bottom; y <= placement.cells.top; ++y)
                CellList(Key(x, y)).push_back(&element);
    }
    entries_.push_back(entry);
    KeepReach(entries_.size() - 1, reach);
    NoteSlot(element, static_cast<std::uint32_t>(entries_.size()));
}

void TElementIndex::Erase(const TElement& element) const {
    const std::uint32_t slot = SlotOf(element);
    if (!slot)
        return;
    const TEntry& entry = entries_[slot - 1];
    const auto drop = [&element](std::vector<TElement*>& list) {
        const auto at = std::find(list.begin(), list.end(), &element);
        if (at != list.end()) {
            *at = list.back();
            list.pop_back();
        }
    };
    if (const TPlacement placement = PlacementOf(ReachOf(entry)); placement.everywhere) {
        drop(everywhere_);
    } else {
        for (std::int64_t x = placement.cells.left; x <= placement.cells.right; ++x)
            for (std::int64_t y = placement.cells.bottom; y <= placement.cells.top; ++y)
                if (const std::uint32_t cell = cellOf_.Get(Key(x, y)))
                    drop(cells_[cell - 1]);
    }
    // The last reach kept apart takes the erased one's place, and so does
    // the last entry.
    if (const std::uint32_t at = entry.reachAt) {
        if (at != reaches_.size()) {
            reaches_[at - 1] = reaches_.back();
            entries_[reaches_[at - 1].entry].reachAt = at;
        }
        reaches_.pop_back();
    }
    if (slot != entries_.size()) {
        entries_[slot - 1] = entries_.back();
        NoteSlot(*entries_[slot - 1].element, slot);
        if (const std::uint32_t at = entries_[slot - 1].reachAt)
            reaches_[at - 1].entry = slot - 1;
    }
    entries_.pop_back();
    if (!slotsInElements_)
        entryOf_.Erase(&element);
}

void TElementIndex::Update(TElement& element) const {
    pending_.insert(&element);
}

void TElementIndex::TakeAdded() const {
    if (added_.empty())
        return;
    // More new elements than indexed ones: building anew costs less than
    // growing every list step by step, and gives the same index.
    if (added_.size() > entries_.size()) {
        Build();
        return;
    }
    if (const std::size_t wanted = entries_.size() + added_.size(); wanted > entries_.capacity())
        entries_.reserve(std::max(wanted, entries_.capacity() * 2));
    for (TElement* element : added_)
        if (!SlotOf(*element))
            Insert(*element);
    added_.clear();
}

void TElementIndex::Settle() const {
    TakeAdded();
    if (pending_.empty())
        return;
    std::unordered_set<TElement*> targets;
    for (TElement* element : pending_) {
        // Groups are not nested beyond the limit, but a damaged chain must not loop.
        TElement* at = element;
        for (int depth = 0; at && depth <= kMaxElementNesting; ++depth, at = at->GetParent())
            if (SlotOf(*at))
                targets.insert(at);
    }
    pending_.clear();
    // Members before their groups, so that a group takes its members' new reach.
    const auto depthOf = [](const TElement* element) {
        int depth = 0;
        for (const TElement* at = element->GetParent(); at && depth <= kMaxElementNesting; at = at->GetParent())
            ++depth;
        return depth;
    };
    std::vector<std::pair<int, TElement*>> ordered;
    ordered.reserve(targets.size());
    for (TElement* element : targets)
        ordered.emplace_back(-depthOf(element), element);
    std::sort(ordered.begin(), ordered.end());
    for (const auto& [depth, element] : ordered) {
        Erase(*element);
        Insert(*element);
    }
}

template <class Add>
void TElementIndex::ForEachNear(const TCADRect& box, std::size_t& expected, Add add) const {
    if (!built_)
        Build();
    Settle();
    const auto overlaps = [&box](const TCADRect& r) {
        return r.Left <= box.Right && box.Left <= r.Right && r.Bottom <= box.Top && box.Bottom <= r.Top;
    };
    const auto consider = [&](TElement* element) {
        const TEntry& entry = *EntryOf(*element);
        if (overlaps(ReachOf(entry)))
            add(entry);
    };
    const std::int64_t left = Cell(box.Left);
    const std::int64_t right = Cell(box.Right);
    const std::int64_t bottom = Cell(box.Bottom);
    const std::int64_t top = Cell(box.Top);
    const bool manyCells = (right - left + 1) * (top - bottom + 1) > static_cast<std::int64_t>(cells_.size());
    if (manyCells) {
        // A query wider than the drawing: every entry is looked at once,
        // those in cells and those everywhere alike.
        expected = entries_.size();
        for (const TEntry& entry : entries_)
            if (overlaps(ReachOf(entry)))
                add(entry);
    } else {
        expected = 0;
        for (TElement* element : everywhere_)
            consider(element);
        for (std::int64_t x = left; x <= right; ++x)
            for (std::int64_t y = bottom; y <= top; ++y)
                if (const std::uint32_t cell = cellOf_.Get(Key(x, y)))
                    for (TElement* element : cells_[cell - 1])
                        consider(element);
    }
}

std::vector<TElement*> TElementIndex::Near(const TCADRect& box) const {
    std::vector<TElement*> found;
    std::size_t expected = 0;
    ForEachNear(box, expected, [&](const TEntry& entry) {
        if (found.empty())
            found.reserve(expected);
        found.push_back(entry.element);
    });
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

void TElementIndex::NearWithExtentsUnsorted(const TCADRect& box, std::vector<TNear>& found) const {
    found.clear();
    std::size_t expected = 0;
    ForEachNear(box, expected, [&](const TEntry& entry) {
        if (found.empty())
            found.reserve(expected);
        found.push_back({entry.element, entry.sizesItself ? nullptr : &entry.extent});
    });
}

std::vector<TElementIndex::TNear> TElementIndex::NearWithExtents(const TCADRect& box) const {
    std::vector<TNear> found;
    NearWithExtentsUnsorted(box, found);
    const auto byElement = [](const TNear& a, const TNear& b) { return a.element < b.element; };
    std::sort(found.begin(), found.end(), byElement);
    found.erase(std::unique(found.begin(), found.end(),
                            [](const TNear& a, const TNear& b) { return a.element == b.element; }),
                found.end());
    return found;
}

const TCADRect* TElementIndex::Reach(const TElement& element) const {
    if (!built_)
        Build();
    Settle();
    const TEntry* entry = EntryOf(element);
    return entry ? &ReachOf(*entry) : nullptr;
}

TCADRect TElementIndex::Extent(const TElement& element) const {
    const TCADRect* kept = KeptExtent(element);
    return kept ? *kept : element.GetRect();
}

TCADRect TElementIndex::JoinedExtent(const std::vector<TElement*>& elements, TCADRect rect) const {
    if (!built_)
        Build();
    Settle();
    // A drawing's elements lie all over memory: their slots are asked for
    // some elements ahead, their entries a few ahead.
    constexpr std::size_t kSlotsAhead = 16;
    constexpr std::size_t kEntriesAhead = 8;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (i + kSlotsAhead < elements.size()) {
            if (slotsInElements_)
                __builtin_prefetch(&elements[i + kSlotsAhead]->indexSlot_);
            else
                entryOf_.Prefetch(elements[i + kSlotsAhead]);
        }
        if (i + kEntriesAhead < elements.size())
            if (const TEntry* ahead = EntryOf(*elements[i + kEntriesAhead])) {
                __builtin_prefetch(&ahead->extent);
                __builtin_prefetch(&ahead->sizesItself);
            }
        const TEntry* entry = EntryOf(*elements[i]);
        UnionCADRect(rect, rect, entry && !entry->sizesItself ? entry->extent : elements[i]->GetRect());
    }
    return rect;
}

const TCADRect* TElementIndex::KeptExtent(const TElement& element) const {
    if (!built_)
        Build();
    Settle();
    const TEntry* entry = EntryOf(element);
    return entry && !entry->sizesItself ? &entry->extent : nullptr;
}

void TElementIndex::TPlaces::Rebuild(const TElements& list) {
    const std::vector<TElement*>& items = list.Items();
    // From the end, so that an element listed twice keeps its first place.
    for (std::size_t i = items.size(); i-- > 0;)
        items[i]->listPlace_ = static_cast<std::int32_t>(i);
    std::vector<const TElement*>().swap(keys_);
    std::vector<std::int32_t>().swap(places_);
    list_ = &list;
    stamp_ = list.GetOrderStamp();
}

int TElementIndex::TPlaces::Find(const TElement& element) const {
    const std::vector<TElement*>& items = list_->Items();
    const std::int32_t place = element.listPlace_;
    if (place >= 0 && static_cast<std::size_t>(place) < items.size() && items[static_cast<std::size_t>(place)] == &element)
        return place;
    return FindInTable(element);
}

void TElementIndex::TPlaces::Prefetch(const TElement& element) {
    __builtin_prefetch(&element.listPlace_);
}

int TElementIndex::TPlaces::FindInTable(const TElement& element) const {
    if (keys_.empty()) {
        const std::vector<TElement*>& items = list_->Items();
        // At most three quarters full: linear probing is still short at that.
        std::size_t capacity = 16;
        while (capacity / 4 * 3 < items.size())
            capacity *= 2;
        keys_.assign(capacity, nullptr);
        places_.resize(capacity);
        for (std::size_t i = 0; i < items.size(); ++i) {
            std::size_t at = Slot(items[i]);
            while (keys_[at] && keys_[at] != items[i])
                at = (at + 1) & (capacity - 1);
            // A list that holds an element twice: its first place counts.
            if (!keys_[at]) {
                keys_[at] = items[i];
                places_[at] = static_cast<std::int32_t>(i);
            }
        }
    }
    for (std::size_t at = Slot(&element);; at = (at + 1) & (keys_.size() - 1)) {
        if (keys_[at] == &element)
            return places_[at];
        if (!keys_[at])
            return -1;
    }
}

std::size_t TElementIndex::TPlaces::Slot(const TElement* element) const {
    const auto bits = reinterpret_cast<std::uintptr_t>(element);
    return static_cast<std::size_t>((bits >> 4) * 0x9E3779B97F4A7C15ull >> 20) & (keys_.size() - 1);
}

const TElementIndex::TPlaces& TElementIndex::PlacesOf(const TElements& list) const {
    TPlaces& places = places_[&list];
    // Made again only after the list changed: after an edit, or a repaint
    // that sorted the drawing by layers.
    if (places.list_ != &list || places.stamp_ != list.GetOrderStamp())
        places.Rebuild(list);
    return places;
}

int TElementIndex::PlaceIn(const TElements& list, const TElement& element) const {
    return PlacesOf(list).Find(element);
}

std::vector<TElement*> TElementIndex::InListOrder(const TElements& list, const std::vector<TElement*>& elements) const {
    if (elements.size() < 2) {
        std::vector<TElement*> held;
        for (TElement* element : elements)
            if (list.Contains(element))
                held.push_back(element);
        return held;
    }
    const TPlaces& places = PlacesOf(list);
    std::vector<std::pair<int, TElement*>> placed;
    placed.reserve(elements.size());
    for (TElement* element : elements)
        if (const int at = places.Find(*element); at >= 0)
            placed.emplace_back(at, element);
    std::sort(placed.begin(), placed.end());
    std::vector<TElement*> ordered;
    ordered.reserve(placed.size());
    for (const auto& entry : placed)
        ordered.push_back(entry.second);
    return ordered;
}

void TElementIndex::DocumentReplaced() {
    NoteChange();
    built_ = false;
    pending_.clear();
    added_.clear();
    // Layers may have gone, and their lists with them.
    places_.clear();
}

void TElementIndex::ElementAdded(TElement& element) {
    NoteChange();
    if (!built_)
        return;
    added_.push_back(&element);
    if (TElement* parent = element.GetParent())
        Update(*parent);
}

void TElementIndex::ElementRemoved(TElement& element) {
    NoteChange();
    if (!built_)
        return;
    TakeAdded();
    Erase(element);
    pending_.erase(&element);
    if (TElement* parent = element.GetParent())
        Update(*parent);
}

void TElementIndex::ElementChanged(TElement& element) {
    NoteChange();
    if (!built_)
        return;
    // A label's change moves its owner's reach.
    TElement* owner = element.GetLabelOwner();
    Update(owner && owner != &element ? *owner : element);
}

} // namespace zor

namespace zor {

// Here rather than with the document: only the index's users need it.
TElementIndex& TCADViewData::GetElementIndex() {
    if (!elementIndex_)
        elementIndex_.reset(new TElementIndex(*this, TElementIndex::TSlotsInElements{}));
    return *elementIndex_;
}

} // namespace zor
