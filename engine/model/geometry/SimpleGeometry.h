#pragma once

#include "model/geometry/Geometry.h"
#include "model/math/CADPoints.h"

#include <cstddef>

namespace zor {

// A geometry defined by its points, kept in the stored form: point 0 absolute,
// every later point relative to it (Z unchanged). Consumers that need
// positions convert a copy (PointsToAbsolute), never the stored array.
//
// The kind accessors below read and write one stored point each; on a
// geometry that lacks the point (a damaged record, an assignment from a
// shorter kind) a read gives the zero point and a write is ignored.
class TSimpleGeometry : public TGeometry {
public:
    // A new empty geometry of the same class.
    virtual std::unique_ptr<TSimpleGeometry> NewGeometry() const = 0;
    // Copies the stored points of any simple geometry; the kinds add their own fields.
    void Assign(const TGeometry& source) override;

    TCADPoint GetFirstPoint() const { return PointAt(0); }
    void SetFirstPoint(const TCADPoint& point) { SetPointAt(0, point); }
    // Edits the stored points in place, for as long as the list lives.
    TCADPoints GetPoints() { return TCADPoints::Editing(points_); }
    TCADArrayPoint& GetPointArray() { return points_; }
    const TCADArrayPoint& GetPointArray() const { return points_; }
    void CopyPointsTo(TCADArrayPoint& points) const { points = points_; }
    // Takes a copy of an array in the stored form.
    void SetPointArray(const TCADArrayPoint& points) { points_ = points; }
    bool HasPoints(std::size_t count) const { return points_.size() >= count; }

    // Whether painting and export show it; neither streamed nor copied.
    bool GetVisible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }

protected:
    // The points start on room the kind keeps inside the geometry.
    explicit TSimpleGeometry(TCADArrayPoint::TRoom room) : points_(room) {}

    TCADPoint PointAt(std::size_t index) const { return index < points_.size() ? points_[index] : TCADPoint{}; }
    void SetPointAt(std::size_t index, const TCADPoint& point) {
        if (index < points_.size())
            points_[index] = point;
    }

    std::unique_ptr<TGeometry> DoClone() const override;
    void DoSaveToStream(io::Stream& stream, int depth) const override;
    void DoLoadFromStream(io::Stream& stream, const TGeometryReadContext& context) override;

private:
    // No list kept beside the array: a drawing holds many geometries, and a
    // list is made when one is asked for.
    TCADArrayPoint points_;
    bool visible_ = true;
};

// A simple geometry with room inside for the points its kind usually has
// (a line two, a rectangle three): those cost no block of their own, and
// more go to the heap.
template <std::size_t N>
class TInlinePointsGeometry : public TSimpleGeometry {
protected:
    TInlinePointsGeometry() : TSimpleGeometry({reinterpret_cast<TCADPoint*>(room_), N}) {}

private:
    alignas(TCADPoint) std::byte room_[N * sizeof(TCADPoint)];
};

class TPointGeometry : public TInlinePointsGeometry<1> {
public:
    TGeometryType GeometryType() const override { return gtPoint; }
    void Accept(TGeometryVisitor& visitor) override;
    std::unique_ptr<TSimpleGeometry> NewGeometry() const override { return std::make_unique<TPointGeometry>(); }
};

// Open line through its vertices.
class TPolyLineGeometry : public TInlinePointsGeometry<2> {
public:
    TGeometryType GeometryType() const override { return gtPolyLine; }
    void Accept(TGeometryVisitor& visitor) override;
    std::unique_ptr<TSimpleGeometry> NewGeometry() const override { return std::make_unique<TPolyLineGeometry>(); }
};

// A polyline whose end the painter draws as an arrow head.
class TArrowHeadGeometry : public TPolyLineGeometry {
public:
    TGeometryType GeometryType() const override { return gtArrowHead; }
    void Accept(TGeometryVisitor& visitor) override;
    std::unique_ptr<TSimpleGeometry> NewGeometry() const override { return std::make_unique<TArrowHeadGeometry>(); }
};

// Closed outline; the last vertex joins the first.
class TPolygonGeometry : public TInlinePointsGeometry<3> {
public:
    TGeometryType GeometryType() const override { return gtPolygon; }
    void Accept(TGeometryVisitor& visitor) override;
    std::unique_ptr<TSimpleGeometry> NewGeometry() const override { return std::make_unique<TPolygonGeometry>(); }
};

// Centre and two half-axis vectors, which carry rotation and mirroring. The
// corners are C + A1 + A2, C - A1 + A2, C - A1 - A2, C + A1 - A2.
class TRectangleGeometry : public TInlinePointsGeometry<3> {
public:
    TGeometryType GeometryType() const override { return gtRectangle; }
    void Accept(TGeometryVisitor& visitor) override;
    std::unique_ptr<TSimpleGeometry> NewGeometry() const override { return std::make_unique<TRectangleGeometry>(); }

    TCADPoint GetCenter() const { return PointAt(0); }
    TCADPoint GetAxis1() const { return PointAt(1); }
    void SetAxis1(const TCADPoint& axis) { SetPointAt(1, axis); }
    TCADPoint GetAxis2() const { return PointAt(2); }
    void SetAxis2(const TCADPoint& axis) { SetPointAt(2, axis); }
};

// Centre and radius vector.
class TCircleGeometry : public TInlinePointsGeometry<2> {
public:
    TGeometryType GeometryType() const override { return gtCircle; }
    void Accept(TGeometryVisitor& visitor) override;
    std::unique_ptr<TSimpleGeometry> NewGeometry() const override { return std::make_unique<TCircleGeometry>(); }

    TCADPoint GetCenter() const { return PointAt(0); }
    // Length of the radius vector in the plane.
    double GetRadius() const;
};

// The circular arc through its start, a middle point and its end.
class TArcGeometry : public TInlinePointsGeometry<3> {
public:
    TGeometryType GeometryType() const override { return gtArc; }
    void Accept(TGeometryVisitor& visitor) override;
    std::unique_ptr<TSimpleGeometry> NewGeometry() const override { return std::make_unique<TArcGeometry>(); }

    TCADPoint GetStartPoint() const { return PointAt(0); }
    void SetStartPoint(const TCADPoint& point) { SetPointAt(0, point); }
    TCADPoint GetMidPoint() const { return PointAt(1); }
    void SetMidPoint(const TCADPoint& point) { SetPointAt(1, point); }
    TCADPoint GetEndPoint() const { return PointAt(2); }
    void SetEndPoint(const TCADPoint& point) { SetPointAt(2, point); }
};

// Centre and two semi-axis vectors.
class TEllipseGeometry : public TInlinePointsGeometry<3> {
public:
    TGeometryType GeometryType() const override { return gtEllipse; }
    void Accept(TGeometryVisitor& visitor) override;
    std::unique_ptr<TSimpleGeometry> NewGeometry() const override { return std::make_unique<TEllipseGeometry>(); }

    TCADPoint GetCenter() const { return PointAt(0); }
    void SetCenter(const TCADPoint& point) { SetPointAt(0, point); }
    TCADPoint GetAxis1() const { return PointAt(1); }
    void SetAxis1(const TCADPoint& axis) { SetPointAt(1, axis); }
    TCADPoint GetAxis2() const { return PointAt(2); }
    void SetAxis2(const TCADPoint& axis) { SetPointAt(2, axis); }
};

// Centre, two semi-axis vectors, then the start and end points relative to the centre.
class TEllipticArcGeometry : public TInlinePointsGeometry<5> {
public:
    TGeometryType GeometryType() const override { return gtEllipticArc; }
    void Accept(TGeometryVisitor& visitor) override;
    std::unique_ptr<TSimpleGeometry> NewGeometry() const override { return std::make_unique<TEllipticArcGeometry>(); }

    TCADPoint GetCenter() const { return PointAt(0); }
    TCADPoint GetAxis1() const { return PointAt(1); }
    TCADPoint GetAxis2() const { return PointAt(2); }
    TCADPoint GetStartPoint() const { return PointAt(3); }
    TCADPoint GetEndPoint() const { return PointAt(4); }
};

} // namespace zor
