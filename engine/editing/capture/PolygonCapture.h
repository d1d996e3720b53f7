#pragma once

#include "editing/capture/CaptureVisitor.h"

namespace zor {

// Tests elements against a rectangle or polygon probe (a rubber band): an
// element counts when it meets the band, or with Inside only when it lies
// wholly inside.
class TPolygonCapture : public TCaptureVisitor {
public:
    // Takes the probe's outline in absolute points and its bounds.
    void SetProbe(const TGeometry* probe) override;
    void SetElement(TElement& element) override;
    const TCADArrayPoint& ProbePolygon() const { return polygon_; }
    const TCADRect& ProbeBounds() const { return bounds_; }

    void VisitPoint(TPointGeometry& geometry) override;
    void VisitPolyLine(TPolyLineGeometry& geometry) override;
    void VisitRectangle(TRectangleGeometry& geometry) override;
    void VisitPolygon(TPolygonGeometry& geometry) override;
    void VisitCircle(TCircleGeometry& geometry) override;
    void VisitGeometries(TGeometries& geometry) override;
    void VisitText(TTextGeometry&) override {}
    void VisitImage(TImageGeometry&) override {}

private:
    void TestPolygon(const TCADArrayPoint& points);
    void Touch();

    TCADArrayPoint polygon_;
    TCADRect bounds_{};
};

} // namespace zor
