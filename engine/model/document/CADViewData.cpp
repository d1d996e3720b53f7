#include "model/document/CADViewData.h"

#include "base/FlatMap.h"
#include "base/Prefetch.h"
#include "com/Guid.h"
#include "model/document/ConnectorCrossings.h"
#include "model/document/ElementIndex.h"
#include "model/document/Layer.h"
#include "model/document/PartsListUpdater.h"
#include "model/elements/DocumentEditService.h"
#include "model/elements/ElementLinker.h"
#include "model/geometry/ReferenceTextMeasurer.h"
#include "model/records/RecordGuids.h"
#include "model/records/RecordReading.h"
#include "model/styles/StylePool.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace zor {

namespace {

// A page or paper size of a damaged file: the drawing still opens, with a size
// that is not a number taken as A4's side, and a huge one as the largest.
double ReadSize(io::Stream& stream, double a4Side, double largest) {
    const double size = stream.ReadDouble();
    if (!std::isfinite(size))
        return a4Side;
    return std::clamp(size, -largest, largest);
}

// Deepest nesting of children below element, or budget + 1 once it goes beyond budget.
int ChildHeight(const TElement& element, int budget) {
    if (budget < 0)
        return 1;
    int height = 0;
    for (const TElement* child : element.GetChildren().Items()) {
        height = std::max(height, 1 + ChildHeight(*child, budget - 1));
        if (height > budget)
            break;
    }
    return height;
}

// Whether child may join parent's group: not its own ancestor, and the
// group stays within the nesting limit.
bool CanJoin(const TElement& child, const TElement& parent) {
    int depth = 0;
    for (const TElement* above = &parent; above; above = above->GetParent()) {
        if (above == &child || depth > kMaxElementNesting)
            return false;
        ++depth;
    }
    // depth counts parent and its ancestors: the child would sit at that depth.
    return depth + ChildHeight(child, kMaxElementNesting - depth) <= kMaxElementNesting;
}

void Join(TElement& child, TElement& parent) {
    if (child.GetParent() && child.GetParent() != &parent)
        child.GetParent()->GetChildren().Remove(&child);
    child.SetParent(&parent);
    parent.GetChildren().Add(&child);
}

} // namespace

TCADViewData::TCADViewData()
    : elements_(this), layers_(this), partsListUpdater_(std::make_unique<TPartsListUpdater>(*this)) {
    elements_.SetOnChange([this](TElement* element, bool removed) { ElementsChanged(element, removed); });
}

TCADViewData::~TCADViewData() {
    Clear();
}

namespace {
// The elements a listing with members lists at most: room for them is made at once.
std::size_t TreeCount(const TElement& element, int depth) {
    std::size_t count = 1;
    if (depth < kMaxElementNesting)
        for (const TElement* child : element.GetChildren().Items())
            if (child->GetParent() == &element)
                count += TreeCount(*child, depth + 1);
    return count;
}

// The layer whose run of the document's list an element lies in: a paint
// sorts the list by the layer of each element's top-most group.
const TLayer* RunLayer(const TElement& element) {
    const TElement* top = &element;
    while (top->GetParent())
        top = top->GetParent();
    return top->GetLayer();
}

// Where in the document's list an element coming back goes: its index, while
// its neighbours there are still the ones it had. A paint that sorted the
// list by layer since leaves the index stale; the neighbour on the element's
// own layer then shows the place the sort would have given it.
int ListIndex(const TElements& listed, const TElementPlace& place, const TLayer* layer) {
    const int count = listed.Count();
    const int index = place.index < 0 || place.index > count ? -1 : place.index;
    if (index < 0 || (!place.previous && !place.next))
        return index;
    const TElement* before = index > 0 ? listed.GetItem(index - 1) : nullptr;
    const TElement* after = index < count ? listed.GetItem(index) : nullptr;
    if (before == place.previous && after == place.next)
        return index;
    const int previous = place.previous ? listed.IndexOf(place.previous) : -1;
    if (previous >= 0 && RunLayer(*listed.GetItem(previous)) == layer)
        return previous + 1;
    const int next = place.next ? listed.IndexOf(place.next) : -1;
    if (next >= 0 && RunLayer(*listed.GetItem(next)) == layer)
        return next;
    return index;
}

// IDs run on from the largest back to 1 rather than overflow.
std::int32_t IDAfter(std::int32_t id) {
    return id == std::numeric_limits<std::int32_t>::max() ? 1 : id + 1;
}
} // namespace

std::int32_t TCADViewData::GetNextID(bool advance) {
    // A damaged file may hold IDs at or above its NextID that loading could
    // not step past (the largest ID): none of them is handed out again.
    while (FindElement(nextID_))
        nextID_ = IDAfter(nextID_);
    const std::int32_t id = nextID_;
    if (advance)
        nextID_ = IDAfter(nextID_);
    return id;
}

// From the index's kept extents where the index is kept: a group's extent
// measured anew walks all its members, and members are listed too.
TCADRect TCADViewData::GetRect() const {
    TCADRect rect{};
    for (const TLayer* layer : layers_.Items()) {
        if (!layer->GetVisible())
            continue;
        if (elementIndex_)
            rect = elementIndex_->JoinedExtent(layer->GetElements().Items(), rect);
        else
            for (const TElement* element : layer->GetElements().Items())
                UnionCADRect(rect, rect, element->GetRect());
    }
    return rect;
}

void TCADViewData::Clear() {
    // The door lists an element once and the layer list takes a layer once,
    // so each is freed once.
    std::vector<TElement*> tops;
    for (TElement* element : elements_.Items())
        if (!element->GetParent())
            tops.push_back(element);
    elements_.Clear();
    gridCount_ = 0;
    byID_.Clear();
    sharedIDs_ = false;
    for (TElement* element : tops)
        delete element;

    const std::vector<TLayer*> layers = layers_.Items();
    layers_.Clear();
    for (TLayer* layer : layers)
        delete layer;
    notices_.DocumentReplaced();
}

// ---- the door

void TCADViewData::CheckPlace(const TElement& element, const TElementPlace& place) const {
    if (HoldsElement(&element))
        throw std::invalid_argument("The element is in the drawing already");
    if ((place.layer && layers_.IndexOf(place.layer) < 0) || (place.ownLayer && layers_.IndexOf(place.ownLayer) < 0))
        throw std::invalid_argument("The layer is not one of the drawing's");
    if (place.parent && place.labelOwner)
        throw std::invalid_argument("An element is either a member or a label");
    if (place.parent && (!elements_.Contains(place.parent) || !CanJoin(element, *place.parent)))
        throw std::invalid_argument("The group is not one the element can join");
    if (place.labelOwner && !HoldsElement(place.labelOwner))
        throw std::invalid_argument("The label's owner is not in the drawing");
}

TElement* TCADViewData::InsertElement(std::unique_ptr<TElement> owned, const TElementPlace& place) {
    if (!owned)
        throw std::invalid_argument("No element to insert");
    CheckPlace(*owned, place);
    TElement* element = owned.release();
    element->SetDocument(this);
    if (place.labelOwner) {
        if (!place.keepID)
            element->SetID(GetNextID(true));
        TElements& labels = place.labelOwner->GetLabels();
        labels.Insert(place.memberIndex, element);
        element->SetParent(place.labelOwner);
        element->SetLabelOwner(place.labelOwner);
        place.labelOwner->Changed();
        return element;
    }
    if (place.parent) {
        place.parent->GetChildren().Insert(place.memberIndex, element);
        element->SetParent(place.parent);
    } else {
        element->SetParent(nullptr);
    }
    if (place.withMembers) {
        const std::size_t count = TreeCount(*element, 0);
        elements_.Reserve(count);
        if (place.layer)
            place.layer->GetElements().Reserve(count);
    }
    int index = ListIndex(elements_, place, place.parent ? RunLayer(*place.parent) : place.layer);
    int layerIndex = place.layerIndex;
    ListInDocument(*element, place, index, layerIndex);
    if (place.ownLayer)
        element->SetLayer(place.ownLayer);
    if (place.announce)
        Announce(*element, place.withMembers);
    return element;
}

// In the order ListInDocument listed them.
void TCADViewData::Announce(TElement& element, bool withMembers) {
    if (withMembers)
        for (TElement* child : std::as_const(element).GetChildren().Items())
            if (child->GetParent() == &element)
                Announce(*child, true);
    notices_.ElementAnnounced(element);
}

// Members first, as adding them one by one does; each is placed before the
// list hears of it, so listeners see it complete.
void TCADViewData::ListInDocument(TElement& element, const TElementPlace& place, int& index, int& layerIndex) {
    if (place.withMembers)
        for (TElement* child : std::as_const(element).GetChildren().Items())
            if (child->GetParent() == &element && !elements_.Contains(child))
                ListInDocument(*child, place, index, layerIndex);
    TLayer* layer = place.layer ? place.layer : (element.GetParent() ? element.GetParent()->GetLayer() : nullptr);
    if (layer) {
        // Not in the document's list, so on no layer's list either: no
        // search, and a layer's list makes no index of a large tree.
        element.SetLayer(layer);
        layer->GetElements().Insert(layerIndex, &element);
        if (layerIndex >= 0)
            ++layerIndex;
    } else {
        element.SetLayer(nullptr);
    }
    if (!place.keepID)
        element.SetID(GetNextID(true));
    else if (element.GetID() >= nextID_)
        nextID_ = IDAfter(element.GetID());
    elements_.Insert(index, &element);
    if (index >= 0)
        ++index;
}

std::unique_ptr<TElement> TCADViewData::DetachElement(TElement* element, bool withMembers) {
    if (!element || !HoldsElement(element))
        return nullptr;
    if (TElement* owner = element->GetLabelOwner(); owner && owner->GetLabels().Contains(element)) {
        owner->GetLabels().Remove(element);
        element->SetParent(nullptr);
        element->SetLabelOwner(nullptr);
        owner->Changed();
        return std::unique_ptr<TElement>(element);
    }
    if (TElement* parent = element->GetParent()) {
        parent->GetChildren().Remove(element);
        element->SetParent(nullptr);
    }
    UnlistFromDocument(*element, withMembers);
    return std::unique_ptr<TElement>(element);
}

void TCADViewData::UnlistFromDocument(TElement& element, bool withMembers) {
    if (withMembers)
        for (TElement* child : std::as_const(element).GetChildren().Items())
            if (child->GetParent() == &element && elements_.Contains(child))
                UnlistFromDocument(*child, true);
    for (TLayer* layer : layers_.Items())
        if (layer->GetElements().Contains(&element))
            layer->RemoveElement(&element);
    element.SetLayer(nullptr);
    elements_.Remove(&element);
}

void TCADViewData::EraseElement(TElement* element) {
    DetachElement(element);
}

TElement* TCADViewData::FindElement(std::int32_t id) const {
    return byID_.Get(id);
}

bool TCADViewData::HoldsElement(const TElement* element) const {
    if (!element)
        return false;
    if (elements_.Contains(element))
        return true;
    const TElement* owner = element->GetLabelOwner();
    return owner && owner != element && HoldsElement(owner) && owner->GetLabels().Contains(element);
}

void TCADViewData::ElementChanged(TElement& element) {
    if (HoldsElement(&element))
        notices_.ElementChanged(element);
}

void TCADViewData::ElementChanging(TElement& element) {
    if (HoldsElement(&element))
        notices_.ElementChanging(element);
}

void TCADViewData::ElementIDChanged(TElement& element, std::int32_t oldID) {
    if (!elements_.Contains(&element))
        return;
    UnindexID(element, oldID);
    IndexID(element);
}

void TCADViewData::IndexID(TElement& element) {
    IndexID(element, element.GetID());
}

void TCADViewData::IndexID(TElement& element, std::int32_t id) {
    if (id == -1)
        return;
    if (!byID_.Insert(id, &element) && byID_.Get(id) != &element)
        sharedIDs_ = true;
}

void TCADViewData::UnindexID(const TElement& element, std::int32_t id) {
    if (byID_.Get(id) != &element)
        return;
    byID_.Erase(id);
    if (!sharedIDs_)
        return;
    for (TElement* other : elements_.Items())
        if (other != &element && other->GetID() == id) {
            byID_.Insert(id, other);
            return;
        }
}

std::int32_t TCADViewData::RebuildIDIndex(const std::vector<std::int32_t>& ids) {
    byID_.Clear();
    sharedIDs_ = false;
    const std::vector<TElement*>& items = elements_.Items();
    byID_.Reserve(items.size());
    std::int32_t highest = -1;
    for (std::size_t i = 0; i < items.size(); ++i) {
        IndexID(*items[i], ids[i]);
        highest = std::max(highest, ids[i]);
    }
    return highest;
}

// A damaged file may repeat IDs, or hold IDs at or above its NextID: later
// holders of an ID take new ones (links already made stay with the first),
// and new elements never take an ID in use. After RebuildIDIndex, which
// tells whether any ID is shared and gives the highest.
void TCADViewData::MakeIDsUnique(std::int32_t highest) {
    if (highest != std::numeric_limits<std::int32_t>::max() && nextID_ <= highest)
        nextID_ = highest + 1;
    if (!sharedIDs_)
        return;
    const std::vector<TElement*>& items = elements_.Items();
    TFlatMap<std::int32_t, bool> seen;
    seen.Reserve(items.size());
    for (TElement* element : items)
        if (element->GetID() != -1 && !seen.Insert(element->GetID(), true))
            element->SetID(GetNextID(true));
}

void TCADViewData::SaveToStream(io::Stream& stream) const {
    const std::int64_t start = stream.Position();
    stream.Reserve(recordSize_ + recordSize_ / 16);
    com::WriteGuid(DocumentGuid, stream);
    stream.WriteInt32(CurrentVersion);
    stream.WriteInt32(nextID_);
    layers_.SaveToStream(stream);
    elements_.SaveToStream(stream);
    stream.WriteDouble(pageWidth_);
    stream.WriteDouble(pageHeight_);
    stream.WriteBool(printLandscape_);
    stream.WriteDouble(printerPaperWidth_);
    stream.WriteDouble(printerPaperHeight_);
    stream.WriteInt32(printPaperSize_);
    recordSize_ = stream.Position() - start;
}

void TCADViewData::LoadFromStream(io::Stream& stream, const std::function<void(std::int32_t)>& beforeReplace) {
    // Read into lists of their own, so that a failure leaves this drawing,
    // and everything that points into it, as it was. The new elements and
    // layers belong to this document from the start.
    const std::int64_t start = stream.Position();
    TCADViewData loaded;
    loaded.elements_.SetOnChange(nullptr);
    loaded.elements_.SetDocument(this);
    loaded.layers_.SetDocument(this);
    loaded.nextID_ = nextID_;
    loaded.pageWidth_ = pageWidth_;
    loaded.pageHeight_ = pageHeight_;
    loaded.printLandscape_ = printLandscape_;
    loaded.printerPaperWidth_ = printerPaperWidth_;
    loaded.printerPaperHeight_ = printerPaperHeight_;
    loaded.printPaperSize_ = printPaperSize_;
    std::vector<std::int32_t> ids;
    {
        // The elements find the pool through their document while they are read.
        TStylePool styles;
        struct TPoolScope {
            TStylePool*& pool;
            ~TPoolScope() { pool = nullptr; }
        } scope{stylePool_};
        stylePool_ = &styles;
        ReadOrDamaged("ZOR CAD file", [&] { loaded.ReadRecord(stream, ids); });
    }
    if (beforeReplace)
        beforeReplace(loaded.loadedVersion_);

    // Linking works on the document's own lists: the kinds look at their
    // document, and find IDs in the document's index.
    SwapContents(loaded);
    std::int32_t highest = -1;
    std::vector<TElement*> grids;
    try {
        highest = RebuildIDIndex(ids);
        grids = LinkAndFindGrids(elements_, true);
    } catch (...) {
        SwapContents(loaded);
        throw;
    }
    MakeIDsUnique(highest);
    gridCount_ = static_cast<int>(grids.size());
    recordSize_ = stream.Position() - start;
    partsListUpdater_->GridsFound(std::move(grids));
    notices_.DocumentReplaced();
}

void TCADViewData::ReadRecord(io::Stream& stream, std::vector<std::int32_t>& ids) {
    if (!com::ReadOptionalGuid(stream, DocumentGuid))
        throw io::DamagedRecordError("Invalid ZOR CAD file.");
    const std::int32_t version = stream.ReadInt32();
    if (version < 1)
        throw io::DamagedRecordError("Cannot load older version of ZOR CAD file. Ver:" + std::to_string(version));
    if (version > CurrentVersion)
        throw io::DamagedRecordError("Cannot load ZOR CAD file. Ver:" + std::to_string(version));

    nextID_ = stream.ReadInt32();
    layers_.LoadFromStream(stream);
    elements_.LoadFromStream(stream, 0, [&ids](TElement& element) { ids.push_back(element.GetID()); });
    if (version >= 2) {
        pageWidth_ = ReadSize(stream, 210, LargestPageSide);
        pageHeight_ = ReadSize(stream, 297, LargestPageSide);
    }
    if (version >= 3) {
        printLandscape_ = stream.ReadBool();
        printerPaperWidth_ = ReadSize(stream, 210, LargestPrinterPaperSide);
        printerPaperHeight_ = ReadSize(stream, 297, LargestPrinterPaperSide);
    }
    if (version >= 4)
        printPaperSize_ = stream.ReadInt32();
    loadedVersion_ = version;
}

void TCADViewData::SwapContents(TCADViewData& other) {
    elements_.Swap(other.elements_);
    std::swap(gridCount_, other.gridCount_);
    layers_.Swap(other.layers_);
    std::swap(loadedVersion_, other.loadedVersion_);
    std::swap(nextID_, other.nextID_);
    std::swap(pageWidth_, other.pageWidth_);
    std::swap(pageHeight_, other.pageHeight_);
    std::swap(printLandscape_, other.printLandscape_);
    std::swap(printerPaperWidth_, other.printerPaperWidth_);
    std::swap(printerPaperHeight_, other.printerPaperHeight_);
    std::swap(printPaperSize_, other.printPaperSize_);
    byID_.Swap(other.byID_);
    std::swap(sharedIDs_, other.sharedIDs_);
}

void TCADViewData::LinkElements(TElements& list, bool placeOnLayers) {
    LinkAndFindGrids(list, placeOnLayers);
}

std::vector<TElement*> TCADViewData::LinkAndFindGrids(TElements& list, bool placeOnLayers) {
    // The document's own list is indexed already.
    const TElementLinker linker = &list == &elements_ ? TElementLinker(this, byID_) : TElementLinker(this, list);
    const std::uint64_t stamp = list.GetOrderStamp();
    std::vector<TElement*> grids;
    // By index: a kind's linking may shorten the list.
    for (int i = 0; i < list.Count(); ++i) {
        const std::vector<TElement*>& items = list.Items();
        PrefetchAhead(items, static_cast<std::size_t>(i));
        TElement* element = items[static_cast<std::size_t>(i)];
        if (placeOnLayers) {
            const std::int32_t layerID = element->GetLayerID();
            if (layerID >= 0 && layerID < layers_.Count()) {
                // Each fresh element comes once: no search of the layer's list.
                TLayer* layer = layers_.GetItem(layerID);
                element->SetLayer(layer);
                layer->GetElements().Insert(-1, element);
            }
        }
        TElement* parent = linker.FindByID(element->GetParentID());
        if (parent && CanJoin(*element, *parent))
            Join(*element, *parent);
        element->LinkReferences(linker);
        if (element->GetKind() == etGrid)
            grids.push_back(element);
    }
    // A kind's linking changed the list: the grids are those it holds now.
    if (list.GetOrderStamp() != stamp) {
        grids.clear();
        for (TElement* element : list.Items())
            if (element->GetKind() == etGrid)
                grids.push_back(element);
    }
    // Once every element has its group: a grid lists only what groups allow.
    for (TElement* grid : grids)
        grid->UpdateRows();
    return grids;
}

void TCADViewData::ElementsChanged(TElement* element, bool removed) {
    if (element->GetKind() == etGrid)
        gridCount_ += removed ? -1 : 1;
    if (removed) {
        UnindexID(*element, element->GetID());
        notices_.ElementRemoved(*element);
    } else {
        IndexID(*element);
        notices_.ElementAdded(*element);
    }
}

ITextMeasurer& TCADViewData::GetTextMeasurer() const {
    return textMeasurer_ ? *textMeasurer_ : ReferenceTextMeasurer();
}

void TCADViewData::UpdateGrids() {
    partsListUpdater_->UpdateNow();
}

void TCADViewData::UpdatePendingGrids() {
    partsListUpdater_->UpdatePending();
}

} // namespace zor
