#pragma once

#include "editing/capture/CaptureVisitor.h"

namespace zor {

// Tests elements against a point with the catch distance around it: in
// whole-element mode whether the element lies under the point, in the precise
// modes which vertex, corner, side middle, connection point or connector
// segment does.
class TPointCapture : public TCaptureVisitor {
public:
    // A point probe's point becomes the probe point.
    void SetProbe(const TGeometry* probe) override;
    void SetElement(TElement& element) override;

    void VisitPoint(TPointGeometry& geometry) override;
    void VisitPolyLine(TPolyLineGeometry& geometry) override;
    void VisitRectangle(TRectangleGeometry& geometry) override;
    void VisitPolygon(TPolygonGeometry& geometry) override;
    void VisitCircle(TCircleGeometry& geometry) override;
    void VisitGeometries(TGeometries& geometry) override;
    void VisitArc(TArcGeometry& geometry) override;
    // Texts and pictures were tested as their rectangles.
    void VisitText(TTextGeometry&) override {}
    void VisitImage(TImageGeometry&) override {}

private:
    bool Whole() const { return mode_ == cmWholeElement; }
    // A hit of the whole element, no part named.
    void Touch();
    bool TestConnectionPoints(const TElement& element);
    // The outline of the unturned rectangle over the extent: a corner or a
    // side middle within the catch distance.
    void RectangleRule(const TCADRect& extent);
    // A polygon of two points: its end points or its middle.
    void EdgeRule(const TCADArrayPoint& polygon);
    bool Meets(const TCADPoint& a, const TCADPoint& b) const;

    // The catch square around the probe point.
    TCADRect probeBox_{};
};

} // namespace zor
