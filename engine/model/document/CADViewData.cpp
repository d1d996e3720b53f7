#include "model/document/CADViewData.h"

#include "base/FlagScope.h"
#include "com/Guid.h"
#include "model/document/DocumentEditService.h"
#include "model/document/ElementLinker.h"
#include "model/document/Layer.h"
#include "model/geometry/ReferenceTextMeasurer.h"
#include "model/records/RecordGuids.h"
#include "model/records/RecordReading.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace zor {

namespace {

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

TCADViewData::TCADViewData() : elements_(this), layers_(this) {
    elements_.OnChange = [this](TElement* element, bool removed) { ElementsChanged(element, removed); };
}

TCADViewData::~TCADViewData() {
    Clear();
}

std::int32_t TCADViewData::GetNextID(bool advance) {
    const std::int32_t id = nextID_;
    if (advance)
        ++nextID_;
    return id;
}

TCADRect TCADViewData::GetRect() const {
    TCADRect rect{};
    for (const TLayer* layer : layers_.Items()) {
        if (!layer->GetVisible())
            continue;
        for (const TElement* element : layer->GetElements().Items())
            UnionCADRect(rect, rect, element->GetRect());
    }
    return rect;
}

void TCADViewData::Clear() {
    std::vector<TElement*> tops;
    for (TElement* element : elements_.Items())
        if (!element->GetParent())
            tops.push_back(element);
    std::sort(tops.begin(), tops.end());
    tops.erase(std::unique(tops.begin(), tops.end()), tops.end());
    elements_.Clear();
    for (TElement* element : tops)
        delete element;

    std::vector<TLayer*> layers = layers_.Items();
    std::sort(layers.begin(), layers.end());
    layers.erase(std::unique(layers.begin(), layers.end()), layers.end());
    layers_.Clear();
    for (TLayer* layer : layers)
        delete layer;
}

void TCADViewData::SaveToStream(io::Stream& stream) const {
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
}

void TCADViewData::LoadFromStream(io::Stream& stream) {
    // Read into lists of their own, so that a failure leaves this drawing,
    // and everything that points into it, as it was. The new elements and
    // layers belong to this document from the start.
    TCADViewData loaded;
    loaded.elements_.OnChange = nullptr;
    loaded.elements_.SetDocument(this);
    loaded.layers_.SetDocument(this);
    loaded.nextID_ = nextID_;
    loaded.pageWidth_ = pageWidth_;
    loaded.pageHeight_ = pageHeight_;
    loaded.printLandscape_ = printLandscape_;
    loaded.printerPaperWidth_ = printerPaperWidth_;
    loaded.printerPaperHeight_ = printerPaperHeight_;
    loaded.printPaperSize_ = printPaperSize_;
    ReadOrDamaged("ZOR CAD file", [&] { loaded.ReadRecord(stream); });

    // Linking works on the document's own lists: the kinds look at their document.
    SwapContents(loaded);
    try {
        LinkElements(elements_, true);
    } catch (...) {
        SwapContents(loaded);
        throw;
    }
    // What adding each element through the list's notice would have done,
    // without rebuilding the grids once per symbol.
    for (TElement* element : elements_.Items())
        element->OnChange = GridUpdater();
}

void TCADViewData::ReadRecord(io::Stream& stream) {
    if (!com::ReadOptionalGuid(stream, DocumentGuid))
        throw io::DamagedRecordError("Invalid ZOR CAD file.");
    const std::int32_t version = stream.ReadInt32();
    if (version < 1)
        throw io::DamagedRecordError("Cannot load older version of ZOR CAD file. Ver:" + std::to_string(version));
    if (version > CurrentVersion)
        throw io::DamagedRecordError("Cannot load ZOR CAD file. Ver:" + std::to_string(version));

    nextID_ = stream.ReadInt32();
    layers_.LoadFromStream(stream);
    elements_.LoadFromStream(stream);
    if (version >= 2) {
        pageWidth_ = stream.ReadDouble();
        pageHeight_ = stream.ReadDouble();
    }
    if (version >= 3) {
        printLandscape_ = stream.ReadBool();
        printerPaperWidth_ = stream.ReadDouble();
        printerPaperHeight_ = stream.ReadDouble();
    }
    if (version >= 4)
        printPaperSize_ = stream.ReadInt32();
    loadedVersion_ = version;
}

void TCADViewData::SwapContents(TCADViewData& other) {
    elements_.Swap(other.elements_);
    layers_.Swap(other.layers_);
    std::swap(loadedVersion_, other.loadedVersion_);
    std::swap(nextID_, other.nextID_);
    std::swap(pageWidth_, other.pageWidth_);
    std::swap(pageHeight_, other.pageHeight_);
    std::swap(printLandscape_, other.printLandscape_);
    std::swap(printerPaperWidth_, other.printerPaperWidth_);
    std::swap(printerPaperHeight_, other.printerPaperHeight_);
    std::swap(printPaperSize_, other.printPaperSize_);
}

void TCADViewData::LinkElements(TElements& list, bool placeOnLayers) {
    const TElementLinker linker(this, list);
    // By index: a kind's linking may shorten the list.
    for (int i = 0; i < list.Count(); ++i) {
        TElement* element = list.GetItem(i);
        if (placeOnLayers) {
            const std::int32_t layerID = element->GetLayerID();
            if (layerID >= 0 && layerID < layers_.Count())
                layers_.GetItem(layerID)->AddElement(element);
        }
        TElement* parent = linker.FindByID(element->GetParentID());
        if (parent && CanJoin(*element, *parent))
            Join(*element, *parent);
        element->LinkReferences(linker);
        if (element->GetKind() == etElement)
            element->OnChange = GridUpdater();
    }
}

void TCADViewData::ElementsChanged(TElement* element, bool removed) {
    if (!removed)
        element->OnChange = GridUpdater();
    switch (element->GetKind()) {
    case etGeometry:
    case etElement:
    case etConnector:
    case etConnectorSocket: UpdateGrids(); break;
    default: break;
    }
}

ITextMeasurer& TCADViewData::GetTextMeasurer() const {
    return textMeasurer_ ? *textMeasurer_ : ReferenceTextMeasurer();
}

void TCADViewData::UpdateGrids() {
    // A grid's layout changes the grid, which may notify again.
    if (updatingGrids_)
        return;
    const TFlagScope guard(updatingGrids_);
    ITextMeasurer* view = editService_ ? editService_->GetTextMeasurer() : nullptr;
    for (int i = 0; i < elements_.Count(); ++i) {
        TElement* element = elements_.GetItem(i);
        if (element->GetKind() == etGrid) {
            element->UpdateRows();
            element->UpdateLayout(view);
        }
    }
}

TElement::TChangeEvent TCADViewData::GridUpdater() {
    return [this](TElement*) { UpdateGrids(); };
}

} // namespace zor
