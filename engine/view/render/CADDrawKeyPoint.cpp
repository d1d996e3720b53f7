/*
 * Draws grips by visiting an element's geometry: each visit yields world points, and DrawGrip
 * moves the owned mark's simple geometry onto each one and has the painter draw it. SetMode
 * rebuilds the painter from the current canvas, view port and mode, so a new canvas counts only
 * after SetMode. DrawKeyPoints therefore sets mark, canvas and mode in that order, and drops all
 * three again on leaving.
 */
#include "view/render/CADDrawKeyPoint.h"

#include "model/elements/Element.h"
#include "model/elements/ElementRange.h"
#include "model/geometry/CADGeometries.h"
#include "model/math/CADMath.h"
#include "view/render/CADDrawGeometry.h"

namespace zor {

TDrawKeyPoint::TDrawKeyPoint(gdi::Canvas* canvas, const TCADViewPort& viewPort, std::uint8_t mode)
    : canvas_(canvas), viewPort_(viewPort), mode_(mode) {
    SetMode(mode);
}

TDrawKeyPoint::~TDrawKeyPoint() = default;

void TDrawKeyPoint::SetMode(std::uint8_t mode) {
    mode_ = mode;
    painter_.reset();
    if (canvas_)
        painter_ = TDrawGeometry::CreateForCanvas(*canvas_, viewPort_, mode);
}

void TDrawKeyPoint::SetMark(std::unique_ptr<TElement> mark) {
    mark_ = std::move(mark);
}

void TDrawKeyPoint::DrawKeyPoints(const TElement& element, const TElement& mark, gdi::Canvas& canvas,
                                  std::uint8_t mode) {
    // The canvas is usually a short-lived one over the window: never keep it.
    struct Release {
        TDrawKeyPoint& self;
        // Runs on return and on exceptions alike, so no pointer to the borrowed canvas outlives
        // the call.
        ~Release() {
            self.painter_.reset();
            self.canvas_ = nullptr;
            self.mark_.reset();
        }
    } release{*this};
    // A clone, because DrawGrip moves the mark's geometry and the caller's element must stay as it
    // is.
    SetMark(mark.Clone());
    SetCanvas(&canvas);
    SetMode(mode);
    if (TGeometry* geometry = element.GetGeometry())
        geometry->Accept(*this);
}

void TDrawKeyPoint::DrawGrip(const TCADPoint& point) {
    if (!painter_ || !mark_)
        return;
    // Only a simple geometry has a first point to move; any other mark draws nothing.
    auto* shape = dynamic_cast<TSimpleGeometry*>(mark_->GetGeometry());
    if (!shape)
        return;
    shape->SetFirstPoint(point);
    painter_->DrawElement(*mark_);
}

void TDrawKeyPoint::DrawGrips(TCADArrayPoint stored) {
    // The points come by value, so making them absolute changes this copy only.
    PointsToAbsolute(stored);
    for (const TCADPoint& point : stored)
        DrawGrip(point);
}

void TDrawKeyPoint::DrawExtentGrips(TGeometry& geometry) {
    TElementRange range;
    geometry.Accept(range);
    const TCADRect& r = range.GetRange();
    if (IsCADRectEmpty(r))
        return;
    const double midX = (r.Left + r.Right) / 2;
    const double midY = (r.Bottom + r.Top) / 2;
    // Four corners, then the left, top, right and bottom midpoints: a range from (0,0) to (10,4)
    // gives (0,2), (5,4), (10,2) and (5,0).
    const TCADPoint grips[] = {
        MakeCADPoint(r.Left, r.Bottom),  MakeCADPoint(r.Left, r.Top),  MakeCADPoint(r.Right, r.Top),
        MakeCADPoint(r.Right, r.Bottom), MakeCADPoint(r.Left, midY),   MakeCADPoint(midX, r.Top),
        MakeCADPoint(r.Right, midY),     MakeCADPoint(midX, r.Bottom),
    };
    for (const TCADPoint& grip : grips)
        DrawGrip(grip);
}

void TDrawKeyPoint::VisitPolyLine(TPolyLineGeometry& geometry) {
    DrawGrips(geometry.GetPointArray());
}

void TDrawKeyPoint::VisitRectangle(TRectangleGeometry& geometry) {
    DrawExtentGrips(geometry);
}

void TDrawKeyPoint::VisitPolygon(TPolygonGeometry& geometry) {
    DrawExtentGrips(geometry);
}

void TDrawKeyPoint::VisitCircle(TCircleGeometry& geometry) {
    if (geometry.HasPoints(2))
        DrawExtentGrips(geometry);
}

void TDrawKeyPoint::VisitGeometries(TGeometries& geometry) {
    DrawExtentGrips(geometry);
}

void TDrawKeyPoint::VisitArc(TArcGeometry& geometry) {
    if (!geometry.HasPoints(3))
        return;
    const TCADArrayPoint& stored = geometry.GetPointArray();
    DrawGrips({stored.begin(), stored.begin() + 3});
}

} // namespace zor
