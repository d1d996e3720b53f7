/*
 * Finds what lies under a probe. CaptureElements builds a visitor for the probe's kind and narrows
 * the candidates with the view's element index or the reach limit. It then walks layers and their
 * top-level elements, testing labels before their element, and finally sorts the hits by outline
 * class. CapturePoint and CaptureElement reuse the member point visitor, whose settings persist
 * between calls, so each call sets the ones it needs. CapturePoint keeps only connection points
 * that IsFreeConnectionPoint accepts.
 */
#include "editing/capture/CADCaptureService.h"

#include "editing/capture/CaptureView.h"
#include "editing/capture/PolygonCapture.h"
#include "model/connectors/ConnectorElement.h"
#include "model/document/CADViewData.h"
#include "model/document/ElementIndex.h"
#include "model/document/Layer.h"
#include "model/elements/Element.h"
#include "model/geometry/SimpleGeometry.h"
#include "model/math/CADGeometryFunction.h"
#include "model/math/CADMath.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace zor {

namespace {

// A socket's point accepts connector ends until this many end on it.
constexpr int kSocketConnectors = 4;

bool Catchable(const TLayer* layer) {
    return layer && layer->GetVisible() && layer->GetCapture();
}

// Off when the element's own capture flag or one of its groups' is off: a
// moved symbol's members must not catch its own probes.
bool CapturesWithGroups(const TElement& element) {
    const TElement* at = &element;
    // Walks from the element up its parents, at most kMaxElementNesting + 1 levels. A null parent
    // ends the walk with true.
    for (int depth = 0; at && depth <= kMaxElementNesting; ++depth, at = at->GetParent())
        if (!at->GetCapture())
            return false;
    return true;
}

// Whether a connection point of the element or of a member lies strictly inside.
bool HasPointIn(const TElement& element, const TCADRect& box, int depth) {
    // Connection points are stored relative to the element's centre. For example, point (2,-1) on
    // an element centred at (10,10) is tested at (12,9).
    const TCADArrayPoint& points = element.GetConnectionPoints().GetPointArray();
    if (!points.empty()) {
        const TCADPoint centre = element.GetCenter();
        for (const TCADPoint& p : points)
            if (PointStrictlyInRect(MakeCADPoint(p.X + centre.X, p.Y + centre.Y), box))
                return true;
    }
    // Recursion into members stops at kMaxElementNesting levels deep.
    if (depth < kMaxElementNesting)
        for (const TElement* child : element.GetChildren().Items())
            if (HasPointIn(*child, box, depth + 1))
                return true;
    return false;
}

bool Meet(const TCADRect& a, const TCADRect& b) {
    // Edges that only touch count as meeting. Top is compared as the larger y, so y grows upward.
    return a.Left <= b.Right && b.Left <= a.Right && a.Bottom <= b.Top && b.Bottom <= a.Top;
}

// The elements of a list to look at, in the list's order: with an index,
// those it finds near the box; else all of them.
std::vector<TElement*> InOrder(const TElements& list, const TElementIndex* index, const std::vector<TElement*>& near) {
    // Without an index, near is ignored and every element of the list is looked at.
    return index ? index->InListOrder(list, near) : list.Items();
}

} // namespace

TCADCaptureService::TCADCaptureService() = default;

double TCADCaptureService::ApertureToWorld(const ICaptureView& view) const {
    return view.PixelsToWorld(aperture_);
}

void TCADCaptureService::CaptureElements(const TGeometry* probe, const ICaptureView& view, TCapturedElement* record,
                                         std::vector<TElement*>& list) const {
    TCADViewData* document = view.Document();
    if (!probe || !document)
        return;
    // No visitor exists for probe kinds other than point, rectangle and polygon, and then nothing
    // is appended.
    std::unique_ptr<TCaptureVisitor> visitor = CreateCaptureVisitor(probe->GeometryType());
    if (!visitor)
        return;
    const double aperture = ApertureToWorld(view);
    visitor->SetAperture(aperture);
    visitor->SetInside(inside_);
    visitor->SetProbe(probe);

    const TElementIndex* index = view.ElementIndex();
    std::vector<TElement*> near;
    if (index) {
        TCADRect box;
        // The box comes from the reach limit when set, else from a polygon visitor's probe bounds,
        // else from the catch square around the probe point.
        if (reachLimit_)
            box = *reachLimit_;
        else if (const auto* polygon = dynamic_cast<const TPolygonCapture*>(visitor.get()))
            box = polygon->ProbeBounds();
        else
            box = SquareAroundPoint(visitor->GetProbePoint(), aperture);
        // Members and elements that cannot be hit are passed over by the walk
        // below: leaving them out first spares ordering them.
        near = index->Near(box);
        // This mirrors the filter in the walk below, which still runs for the case without an
        // index.
        std::erase_if(near, [](const TElement* e) { return e->GetParent() || !e->GetCapture() || !e->GetVisible(); });
    }
    for (TLayer* layer : document->GetLayers().Items()) {
        if (!Catchable(layer))
            continue;
        for (TElement* element : InOrder(layer->GetElements(), index, near)) {
            if (element->GetParent() || !element->GetCapture() || !element->GetVisible())
                continue;
            // With an index the reach limit already shaped the box, so the check is only needed
            // when every element is walked.
            if (!index && reachLimit_ && !Meet(ElementReach(*element), *reachLimit_))
                continue;
            // A label hit without collectAll_ ends only the label loop. The element itself is
            // still tested.
            for (TElement* label : element->GetLabels().Items()) {
                visitor->SetElement(*label);
                if (visitor->Test(record)) {
                    list.push_back(label);
                    if (!collectAll_)
                        break;
                }
            }
            visitor->SetElement(*element);
            if (visitor->Test(record)) {
                list.push_back(element);
                // This break ends the current layer's walk. The next layer is still searched.
                if (!collectAll_)
                    break;
            }
        }
    }
    if (list.size() > 1)
        SortByOutlineClass(list);
}

bool TCADCaptureService::CapturePoint(const TCADPoint& point, const ICaptureView& view, TCapturedElement* record) {
    TCapturedElement found;
    TCADViewData* document = view.Document();
    if (!document) {
        // The kind is reset so that a caller's stale record does not read as a hit.
        if (record)
            record->Kind = ckNothing;
        return false;
    }
    TPointGeometry probe;
    probe.SetPointArray({point});
    const double aperture = ApertureToWorld(view);
    visitor_.SetAperture(aperture);
    visitor_.SetProbe(&probe);
    visitor_.SetMode(cmConnectionPointsFirst);
    visitor_.SetProbePoint(point);

    const TElementIndex* index = view.ElementIndex();
    std::vector<TElement*> near;
    if (index) {
        // Only a connection point in the catch square ends the walk: elements
        // without one there (themselves or a member) are passed over.
        const TCADRect box = SquareAroundPoint(point, aperture);
        near = index->Near(box);
        // Depth 0 starts at the top-level element, so a member's connection point also keeps its
        // element.
        std::erase_if(near, [&box](const TElement* e) { return !HasPointIn(*e, box, 0); });
    }
    bool free = false;
    // Elements are walked from the whole drawing rather than layer by layer, so each element's
    // layer is checked here.
    for (TElement* element : InOrder(document->GetElements(), index, near)) {
        if (!Catchable(element->GetLayer()) || !CapturesWithGroups(*element))
            continue;
        visitor_.SetElement(*element);
        // A hit that is not a connection point, or a point already taken, does not stop the walk.
        if (visitor_.Test(&found) && found.Kind == ckConnectionPoint &&
            IsFreeConnectionPoint(*found.Element, found.Index)) {
            free = true;
            break;
        }
    }
    // The probe is a local geometry, so the visitor must not keep pointing at it after return.
    visitor_.SetProbe(nullptr);
    if (!free)
        found = {};
    if (record)
        *record = found;
    return free;
}

bool TCADCaptureService::CaptureElement(TElement& element, const TCADPoint& point, bool connectorsOnly,
                                        TCapturedElement* record, const ICaptureView& view) {
    visitor_.SetAperture(ApertureToWorld(view));
    visitor_.SetMode(cmPrecise);
    // The connectors-only flag only needs to hold while SetElement runs the test. It is cleared
    // before returning so later captures start without it, and Test only reads the stored result.
    visitor_.SetConnectorsOnly(connectorsOnly);
    visitor_.SetProbePoint(point);
    visitor_.SetElement(element);
    visitor_.SetConnectorsOnly(false);
    return visitor_.Test(record);
}

bool TCADCaptureService::IsFreeConnectionPoint(const TElement& element, std::int32_t index) {
    const bool socket = element.GetKind() == etConnectorSocket;
    const TCADViewData* document = DocumentOf(element);
    int ending = 0;
    for (const TElement* entry : element.GetConnectors().Items()) {
        const auto* connector = dynamic_cast<const TConnectorElement*>(entry);
        // A connector taken out of the drawing keeps its ends, so that it is
        // connected as before when it comes back; meanwhile it takes no point.
        if (!connector || (document && !document->HoldsElement(connector)))
            continue;
        // A connector whose begin and end are both on this point counts twice.
        if (connector->GetBeginElement() == &element && connector->GetBeginIndex() == index)
            ++ending;
        if (connector->GetEndElement() == &element && connector->GetEndIndex() == index)
            ++ending;
        // An ordinary point is taken by its first ending connector. A socket is taken only at
        // four: with three ends the loop goes on, and the fourth returns false.
        if (ending > 0 && (!socket || ending >= kSocketConnectors))
            return false;
    }
    return true;
}

void SortByOutlineClass(std::vector<TElement*>& list) {
    // Positions of elements with a geometry are kept aside and the sorted elements are written
    // back into those same positions. For [A, X, B] where X has no geometry and B's class ranks
    // below A's, slots are {0, 2} and the result is [B, X, A].
    std::vector<std::size_t> slots;
    std::vector<TElement*> shaped;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i]->GetGeometry()) {
            slots.push_back(i);
            shaped.push_back(list[i]);
        }
    std::stable_sort(shaped.begin(), shaped.end(), [](const TElement* a, const TElement* b) {
        return ClassifyGeometryType(a->GetGeometry()->GeometryType()) <
               ClassifyGeometryType(b->GetGeometry()->GeometryType());
    });
    for (std::size_t i = 0; i < slots.size(); ++i)
        list[slots[i]] = shaped[i];
}

} // namespace zor
