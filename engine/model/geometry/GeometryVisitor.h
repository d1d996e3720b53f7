#pragma once

namespace zor {

class TArcGeometry;
class TArrowHeadGeometry;
class TCircleGeometry;
class TEllipseGeometry;
class TEllipticArcGeometry;
class TGeometries;
class TImageGeometry;
class TPointGeometry;
class TPolygonGeometry;
class TPolyLineGeometry;
class TRectangleGeometry;
class TStyleGeometry;
class TTextGeometry;

// Base of every operation that walks geometries. Accept calls one or two of
// these per kind (a text: VisitRectangle, then VisitText; an image:
// VisitRectangle, then VisitImage; an arrow head: VisitPolyLine, then
// VisitArrowHead). Accept takes no ownership of the visitor.
//
// The curve defaults hand a polyline or polygon approximation to the same
// visitor, so a visitor that handles straight lines handles curves too.
class TGeometryVisitor {
public:
    TGeometryVisitor() = default;
    virtual ~TGeometryVisitor() = default;
    TGeometryVisitor(const TGeometryVisitor&) = delete;
    TGeometryVisitor& operator=(const TGeometryVisitor&) = delete;

    static constexpr double kArcStepDegrees = 1;

    virtual void VisitPoint(TPointGeometry& geometry) = 0;
    virtual void VisitPolyLine(TPolyLineGeometry& geometry) = 0;
    virtual void VisitRectangle(TRectangleGeometry& geometry) = 0;
    virtual void VisitPolygon(TPolygonGeometry& geometry) = 0;
    virtual void VisitCircle(TCircleGeometry& geometry) = 0;
    // Accepts each child in list order.
    virtual void VisitGeometries(TGeometries& geometry);
    // Accepts the inner geometry, when there is one.
    virtual void VisitStyleGeometry(TStyleGeometry& geometry);
    virtual void VisitText(TTextGeometry& geometry) = 0;
    virtual void VisitImage(TImageGeometry& geometry) = 0;
    // Accepts the polyline of steps of kArcStepDegrees.
    virtual void VisitArc(TArcGeometry& geometry);
    // Accepts the polygon of 80 points.
    virtual void VisitEllipse(TEllipseGeometry& geometry);
    // Accepts the polyline of parameter steps of 2 pi / 80.
    virtual void VisitEllipticArc(TEllipticArcGeometry& geometry);
    // Nothing: the line was visited already.
    virtual void VisitArrowHead(TArrowHeadGeometry& geometry);
};

// A visitor that looks for a few kinds only: every plain kind does nothing
// unless overridden; curves, collections and styles still walk as above.
class TSelectiveGeometryVisitor : public TGeometryVisitor {
public:
    void VisitPoint(TPointGeometry&) override {}
    void VisitPolyLine(TPolyLineGeometry&) override {}
    void VisitRectangle(TRectangleGeometry&) override {}
    void VisitPolygon(TPolygonGeometry&) override {}
    void VisitCircle(TCircleGeometry&) override {}
    void VisitText(TTextGeometry&) override {}
    void VisitImage(TImageGeometry&) override {}
};

} // namespace zor
