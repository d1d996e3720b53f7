// Elements that reach the drawing from outside: element lists read from a
// record, where they land, and what they would meet there.

#include "editing/session/EditSession.h"

#include "editing/history/UndoCaptions.h"
#include "io/MemoryStream.h"
#include "model/connectors/ConnectorSocketElement.h"
#include "model/document/CADViewData.h"
#include "model/elements/ElementTrees.h"
#include "model/elements/GeometryTransform.h"
#include "model/geometry/CADGeometries.h"

#include <unordered_set>

namespace zor {

namespace {

TCADPoint Minus(const TCADPoint& a, const TCADPoint& b) {
    return MakeCADPoint(a.X - b.X, a.Y - b.Y);
}

} // namespace

std::vector<TElement*> TEditSession::Pointers(const std::vector<std::unique_ptr<TElement>>& elements) {
    std::vector<TElement*> pointers;
    pointers.reserve(elements.size());
    for (const auto& element : elements)
        pointers.push_back(element.get());
    return pointers;
}

TCADPoint TEditSession::JointCentre(const std::vector<TElement*>& elements) {
    TElements list;
    for (TElement* element : elements)
        list.Add(element);
    return CADRectCenter(list.GetRect());
}

void TEditSession::MoveTrees(const std::vector<TElement*>& trees, const TCADPoint& offset) {
    if (offset.X == 0 && offset.Y == 0)
        return;
    std::unordered_set<const TElement*> listed(trees.begin(), trees.end());
    TGeometryTransform move;
    move.Reset();
    move.Translate(offset.X, offset.Y);
    for (TElement* element : trees) {
        const auto* socket = dynamic_cast<const TConnectorSocketElement*>(element);
        if (socket && listed.contains(socket->GetOwnerElement()))
            continue;
        move.TransformElement(*element, false, true, true);
    }
}

std::vector<std::unique_ptr<TElement>> TEditSession::ReadElements(std::span<const std::uint8_t> record) {
    io::MemoryStream stream(std::vector<std::uint8_t>(record.begin(), record.end()));
    TElements list(&document_);
    LoadElementsFromStream(stream, &document_, list, true);
    const auto trees = [&list] {
        std::vector<std::unique_ptr<TElement>> tops;
        for (TElement* element : list.Items())
            if (!element->GetParent())
                tops.emplace_back(element);
        return tops;
    };
    // Linking may join a tree's top to a group the record names by ID: the
    // trees are the elements still without a group afterwards, or that top
    // would be owned twice.
    try {
        document_.LinkElements(list, false);
    } catch (...) {
        trees();
        throw;
    }
    return trees();
}

TElement* TEditSession::PlaceElement(std::unique_ptr<TElement> element, const TCADPoint& point, bool withChildren) {
    if (!enabledEdit_ || !element)
        return nullptr;
    // Measured once: a group of many members measures each of them.
    const TCADRect extent = element->GetRect();
    TCADPoint offset = Minus(point, CADRectCenter(extent));
    // The new element is in no layer yet, so nothing of the drawing is left out.
    SnapElementsExcept({element.get()}, offset, {}, &extent);
    MoveTrees({element.get()}, offset);
    return AddElement(std::move(element), UndoCaption(TUndoCaption::Symbol), withChildren);
}

void TEditSession::LoadElements(std::vector<std::unique_ptr<TElement>> trees, const TCADPoint& point) {
    if (!enabledEdit_ || trees.empty())
        return;
    const std::vector<TElement*> pointers = Pointers(trees);
    MoveTrees(pointers, Minus(point, JointCentre(pointers)));
    AddElements(std::move(trees), true);
}

bool TEditSession::CaptureConnectionPoint(const TCADPoint& point, int aperture, TCapturedElement& record) {
    capture_.SetAperture(aperture);
    capture_.CapturePoint(point, captureView_, &record);
    return record.Kind == ckConnectionPoint;
}

bool TEditSession::CaptureConnector(const TCADPoint& point, int aperture, TCapturedElement& record) {
    TPointGeometry probe;
    probe.SetPointArray({point});
    capture_.SetAperture(aperture);
    capture_.SetCollectAll(false);
    std::vector<TElement*> found;
    capture_.CaptureElements(&probe, captureView_, &record, found);
    for (TElement* element : found) {
        if (element->GetKind() != etConnector)
            continue;
        capture_.CaptureElement(*element, point, true, &record, captureView_);
        if (record.Kind == ckVertex || record.Kind == ckSegment)
            return true;
    }
    return false;
}

} // namespace zor
