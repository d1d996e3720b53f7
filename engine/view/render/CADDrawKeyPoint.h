#pragma once

#include "model/geometry/GeometryVisitor.h"
#include "model/math/CADTypes.h"

#include <cstdint>
#include <memory>

namespace zor {

namespace gdi {
class Canvas;
}
class TCADViewPort;
class TDrawGeometry;
class TElement;
class TGeometry;

// Draws the grips of a geometry: a copy of the mark element at each key point
// (the vertices of lines, the three points of an arc, the corners and edge
// midpoints of the extent of areas, rectangles, texts and pictures).
class TDrawKeyPoint : public TGeometryVisitor {
public:
    // Without a canvas nothing is drawn until one is set.
    TDrawKeyPoint(gdi::Canvas* canvas, const TCADViewPort& viewPort, std::uint8_t mode);
    ~TDrawKeyPoint() override;

    gdi::Canvas* GetCanvas() const { return canvas_; }
    // Takes effect with the next SetMode.
    void SetCanvas(gdi::Canvas* canvas) { canvas_ = canvas; }
    std::uint8_t GetMode() const { return mode_; }
    // A new painter over the canvas in this drawing mode.
    void SetMode(std::uint8_t mode);
    TDrawGeometry* GetPainter() const { return painter_.get(); }
    // Owned. Its geometry (a simple one) is moved so that point 0 lies on each grip.
    TElement* GetMark() const { return mark_.get(); }
    void SetMark(std::unique_ptr<TElement> mark);

    // The grips of the element's geometry drawn with a copy of the mark on the
    // canvas in the mode; afterwards the painter holds neither canvas nor mark.
    void DrawKeyPoints(const TElement& element, const TElement& mark, gdi::Canvas& canvas, std::uint8_t mode);

    void VisitPoint(TPointGeometry&) override {}
    void VisitPolyLine(TPolyLineGeometry& geometry) override;
    void VisitRectangle(TRectangleGeometry& geometry) override;
    void VisitPolygon(TPolygonGeometry& geometry) override;
    void VisitCircle(TCircleGeometry& geometry) override;
    void VisitGeometries(TGeometries& geometry) override;
    void VisitText(TTextGeometry&) override {}
    void VisitImage(TImageGeometry&) override {}
    void VisitArc(TArcGeometry& geometry) override;

private:
    void DrawGrip(const TCADPoint& point);
    // Stored points: the first absolute, the rest relative to it.
    void DrawGrips(TCADArrayPoint stored);
    void DrawExtentGrips(TGeometry& geometry);

    gdi::Canvas* canvas_;
    const TCADViewPort& viewPort_;
    std::uint8_t mode_;
    std::unique_ptr<TDrawGeometry> painter_;
    std::unique_ptr<TElement> mark_;
};

} // namespace zor
