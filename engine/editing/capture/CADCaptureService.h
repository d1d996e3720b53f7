#pragma once

#include "editing/capture/CapturedElement.h"
#include "editing/capture/PointCapture.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace zor {

class ICaptureView;
class TElement;
class TGeometry;

// Answers what lies under a point or in a band: which elements a probe meets,
// and which part of one element (a vertex, corner, side middle, connection
// point or connector segment) lies under the pointer.
class TCADCaptureService {
public:
    TCADCaptureService();

    // Catch distance in window pixels.
    int GetAperture() const { return aperture_; }
    void SetAperture(int pixels) { aperture_ = pixels; }
    // Band probes: an element counts only when wholly inside.
    bool GetInside() const { return inside_; }
    void SetInside(bool inside) { inside_ = inside; }
    // Off: the first hit of a layer ends that layer, and an element's first hit
    // label ends its labels. On: every hit is collected.
    bool GetCollectAll() const { return collectAll_; }
    void SetCollectAll(bool value) { collectAll_ = value; }
    // The catch distance in world millimetres for the view.
    double ApertureToWorld(const ICaptureView& view) const;
    // CaptureElements looks only at elements whose reach (ElementIndex.h)
    // meets the box: a snap, which collects with a wide catch distance but can
    // use only what lies near the pointer, leaves the rest out early.
    void LimitToReach(const std::optional<TCADRect>& box) { reachLimit_ = box; }

    // Appends the top-level elements and labels the probe (a point, rectangle
    // or polygon geometry) meets, on visible and catchable layers, then sorts
    // the list: points and texts, then open lines, then closed shapes; elements
    // without a geometry keep their places. Nothing for any other probe.
    void CaptureElements(const TGeometry* probe, const ICaptureView& view, TCapturedElement* record,
                         std::vector<TElement*>& list) const;
    // A free connection point within the catch distance, of any element or
    // member on a visible and catchable layer whose capture flag, and its
    // groups', is on. The record holds it with kind 4; otherwise kind 0.
    bool CapturePoint(const TCADPoint& point, const ICaptureView& view, TCapturedElement* record);
    // Which part of one element lies under the point.
    bool CaptureElement(TElement& element, const TCADPoint& point, bool connectorsOnly, TCapturedElement* record,
                        const ICaptureView& view);
    // Whether one more connector may end on the element's connection point:
    // none may on a taken point, except that a socket takes four.
    static bool IsFreeConnectionPoint(const TElement& element, std::int32_t index);

private:
    int aperture_ = 0;
    bool inside_ = false;
    bool collectAll_ = false;
    std::optional<TCADRect> reachLimit_;
    TPointCapture visitor_;
};

// Sorts by the outline class of each element's geometry, keeping the order
// among equals; elements without a geometry stay where they are.
void SortByOutlineClass(std::vector<TElement*>& list);

} // namespace zor
