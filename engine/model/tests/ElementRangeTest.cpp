/*
 * Checks that each geometry kind's Accept calls the visitor hooks in a fixed order, and that
 * TElementRange, fed through Accept, gives each kind's bounding rectangle. RecordingVisitor logs
 * every hook by name, and adds a point count for polylines and polygons. For containers and curves
 * it also calls the base hook, so whatever the default hands on is logged right after. RangeOf
 * runs one TElementRange over the geometries in order, and ExpectRect compares edges within 1e-9.
 * Arc extents are instead compared exactly with the polyline that ArcToPolyLine makes at the
 * visitor's own step.
 */
#include "GeometryRecords.h"

#include "support/PointTestUtil.h"

#include "model/elements/ElementRange.h"
#include "model/math/CADGeometryFunction.h"
#include "model/math/CADMath.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zor;
using namespace zor::test;

namespace {

// Logs every visit; the defaults then do their part.
class RecordingVisitor : public TGeometryVisitor {
public:
    // One entry per hook call, in call order; each case compares the whole vector, so both extra
    // and missing calls fail.
    std::vector<std::string> log;

    // Point, rectangle, circle, text and image hooks do not call the base, so any entry logged
    // before theirs, such as "Rectangle" before "Text", comes from Accept itself.
    void VisitPoint(TPointGeometry&) override { log.push_back("Point"); }
    // The point count tells generated curve approximations apart, e.g. the 100.5-degree arc shows
    // up as "PolyLine(102)".
    void VisitPolyLine(TPolyLineGeometry& g) override { log.push_back("PolyLine" + Count(g)); }
    void VisitRectangle(TRectangleGeometry&) override { log.push_back("Rectangle"); }
    void VisitPolygon(TPolygonGeometry& g) override { log.push_back("Polygon" + Count(g)); }
    void VisitCircle(TCircleGeometry&) override { log.push_back("Circle"); }
    // Calls the base after logging, so the children that the default visits appear after the
    // container's own entry.
    void VisitGeometries(TGeometries& g) override {
        log.push_back("Geometries");
        TGeometryVisitor::VisitGeometries(g);
    }
    void VisitStyleGeometry(TStyleGeometry& g) override {
        log.push_back("StyleGeometry");
        TGeometryVisitor::VisitStyleGeometry(g);
    }
    void VisitText(TTextGeometry&) override { log.push_back("Text"); }
    void VisitImage(TImageGeometry&) override { log.push_back("Image"); }
    void VisitArc(TArcGeometry& g) override {
        log.push_back("Arc");
        TGeometryVisitor::VisitArc(g);
    }
    void VisitEllipse(TEllipseGeometry& g) override {
        log.push_back("Ellipse");
        TGeometryVisitor::VisitEllipse(g);
    }
    void VisitEllipticArc(TEllipticArcGeometry& g) override {
        log.push_back("EllipticArc");
        TGeometryVisitor::VisitEllipticArc(g);
    }
    void VisitArrowHead(TArrowHeadGeometry& g) override {
        log.push_back("ArrowHead");
        TGeometryVisitor::VisitArrowHead(g);
    }

private:
    // A geometry holding 2 points yields "(2)".
    static std::string Count(const TSimpleGeometry& g) { return "(" + std::to_string(g.GetPointArray().size()) + ")"; }
};

// Centre first, then two half-axis vectors; the corners are centre ± u ± v, so this frame spans x
// -5..5 and y -3..3.
const TCADArrayPoint kRect = {{0, 0, 0}, {5, 0, 0}, {0, 3, 0}};
// A quarter of the unit circle from (1,0) through (cos 45°, sin 45°) to (0,1), with the later
// points given as offsets from the first; its extent is {0, 1, 1, 0}.
const TCADArrayPoint kQuarterArc = {{1, 0, 0}, {0.7071067811865476 - 1, 0.7071067811865476, 0}, {-1, 1, 0}};
// Sweeps that are no whole number of steps: 100.5 degrees of a unit circle, and
// 100 degrees of an ellipse's parameter.
TCADArrayPoint Degrees(double start, double mid, double end) {
    // Maps an angle in degrees to a point on the unit circle about the origin.
    const auto at = [](double d) { return MakeCADPoint(std::cos(d * kPi / 180), std::sin(d * kPi / 180)); };
    TCADArrayPoint p = {at(start), at(mid), at(end)};
    PointsToRelative(p);
    return p;
}
// Centre, the two axis vectors (3,0) and (0,2), then the start point on the first axis and the end
// point at parameter 100 degrees.
const TCADArrayPoint kWideEllipticArc = {
    {0, 0, 0}, {3, 0, 0}, {0, 2, 0}, {3, 0, 0}, {3 * std::cos(100 * kPi / 180), 2 * std::sin(100 * kPi / 180), 0}};
const TCADArrayPoint kEllipse = {{0, 0, 0}, {3, 0, 0}, {0, 2, 0}};
// The quarter from the end of the first axis to the end of the second.
const TCADArrayPoint kEllipticArc = {{0, 0, 0}, {3, 0, 0}, {0, 2, 0}, {3, 0, 0}, {0, 2, 0}};

// A style geometry around a collection of a text frame (kRect) and an arrowhead from (0,0) to
// (1,0). The arrowhead lies inside the frame, so the whole extent is the frame's {-5, 3, 5, -3}.
std::unique_ptr<TGeometry> StyledCollection() {
    auto all = std::make_unique<TGeometries>();
    std::unique_ptr<TGeometry> child = MakeSimple<TTextGeometry>(kRect);
    all->Add(child);
    child = MakeSimple<TArrowHeadGeometry>({{0, 0, 0}, {1, 0, 0}});
    all->Add(child);
    auto sg = std::make_unique<TStyleGeometry>();
    sg->SetGeometry(std::move(all));
    return sg;
}

// Each kind must produce exactly its listed hook sequence, which includes the polylines and
// polygons that curves and arrowheads hand on.
TEST(GeometryVisitor, AcceptCallsTheVisitsOfEachKindInOrder) {
    struct Case {
        std::unique_ptr<TGeometry> geometry;
        std::vector<std::string> expected;
    };
    Case cases[] = {
        {MakeSimple<TPointGeometry>({{0, 0, 0}}), {"Point"}},
        {MakeSimple<TPolyLineGeometry>({{0, 0, 0}}), {"PolyLine(1)"}},
        {MakeSimple<TRectangleGeometry>(kRect), {"Rectangle"}},
        {MakeSimple<TPolygonGeometry>({}), {"Polygon(0)"}},
        {MakeSimple<TCircleGeometry>({{0, 0, 0}, {1, 0, 0}}), {"Circle"}},
        {MakeSimple<TTextGeometry>(kRect), {"Rectangle", "Text"}},
        {MakeSimple<TImageGeometry>(kRect), {"Rectangle", "Image"}},
        {MakeSimple<TArrowHeadGeometry>({{0, 0, 0}, {1, 0, 0}}), {"PolyLine(2)", "ArrowHead"}},
        // Start, 100 steps of 1 degree, end.
        {MakeSimple<TArcGeometry>(Degrees(0, 50, 100.5)), {"Arc", "PolyLine(102)"}},
        {MakeSimple<TEllipseGeometry>(kEllipse), {"Ellipse", "Polygon(80)"}},
        // Start, 22 steps of 4.5 degrees, end.
        {MakeSimple<TEllipticArcGeometry>(kWideEllipticArc), {"EllipticArc", "PolyLine(24)"}},
        {std::make_unique<TStyleGeometry>(), {"StyleGeometry"}},
        {StyledCollection(), {"StyleGeometry", "Geometries", "Rectangle", "Text", "PolyLine(2)", "ArrowHead"}},
        // Curves short of their points (damaged records) have nothing to hand on.
        {MakeSimple<TArcGeometry>({{0, 0, 0}, {1, 1, 0}}), {"Arc"}},
        {MakeSimple<TEllipseGeometry>({}), {"Ellipse"}},
        {MakeSimple<TEllipticArcGeometry>(kEllipse), {"EllipticArc"}},
    };
    // A fresh visitor per case keeps the logs from leaking into one another.
    for (Case& c : cases) {
        RecordingVisitor visitor;
        c.geometry->Accept(visitor);
        // The geometry type number identifies which case failed.
        EXPECT_EQ(visitor.log, c.expected) << "kind " << int(c.geometry->GeometryType());
    }
}

// One range accumulates over all the geometries, so their order matters. After a point at the
// origin, a later line alone sets the extent, as the cases below expect.
TCADRect RangeOf(std::initializer_list<TGeometry*> geometries) {
    TElementRange range;
    for (TGeometry* g : geometries)
        g->Accept(range);
    return range.GetRange();
}

// Fields are Left, Top, Right, Bottom, with Top the larger y; the label names the failing case.
void ExpectRect(const TCADRect& got, const TCADRect& expected, const std::string& what) {
    EXPECT_NEAR(got.Left, expected.Left, 1e-9) << what;
    EXPECT_NEAR(got.Top, expected.Top, 1e-9) << what;
    EXPECT_NEAR(got.Right, expected.Right, 1e-9) << what;
    EXPECT_NEAR(got.Bottom, expected.Bottom, 1e-9) << what;
}

TEST(ElementRange, ExtentOfEachKind) {
    auto origin = MakeSimple<TPointGeometry>({{0, 0, 0}});
    auto point = MakeSimple<TPointGeometry>({{2, 3, 0}});
    // Later points are offsets from the first: (10,10), (20,10), (20,30), giving x 10..20 and y
    // 10..30.
    auto line = MakeSimple<TPolyLineGeometry>({{10, 10, 0}, {10, 0, 0}, {10, 20, 0}});
    auto rect = MakeSimple<TRectangleGeometry>(kRect);
    // Half-axes (1,1) and (-1,1) put the corners at (0,±2) and (±2,0), hence {-2, 2, 2, -2}.
    auto turned = MakeSimple<TRectangleGeometry>({{0, 0, 0}, {1, 1, 0}, {-1, 1, 0}});
    auto text = MakeSimple<TTextGeometry>({{10, 10, 0}, {1, 0, 0}, {0, 2, 0}});
    auto image = MakeSimple<TImageGeometry>({{-10, -10, 0}, {0, 1, 0}, {-1, 0, 0}});
    // The second point is an offset of (3,4), so the radius is 5 and the extent is 1 ± 5 on both
    // axes.
    auto circle = MakeSimple<TCircleGeometry>({{1, 1, 0}, {3, 4, 0}});
    // The absolute corners are (-1,-1), (1,-1) and (0,4).
    auto polygon = MakeSimple<TPolygonGeometry>({{-1, -1, 0}, {2, 0, 0}, {1, 5, 0}});
    auto arc = MakeSimple<TArcGeometry>(kQuarterArc);
    auto ellipse = MakeSimple<TEllipseGeometry>(kEllipse);
    auto ellipticArc = MakeSimple<TEllipticArcGeometry>(kEllipticArc);
    auto styled = StyledCollection();
    auto emptyLine = MakeSimple<TPolyLineGeometry>({});
    auto emptyStyle = std::make_unique<TStyleGeometry>();

    struct Case {
        const char* what;
        std::initializer_list<TGeometry*> geometries;
        TCADRect expected;
    };
    // An empty polyline and an empty style geometry leave the range at all zeros.
    const Case cases[] = {
        {"polyline", {line.get()}, {10, 30, 20, 10}},
        {"rectangle", {rect.get()}, {-5, 3, 5, -3}},
        {"turned rectangle", {turned.get()}, {-2, 2, 2, -2}},
        {"circle", {circle.get()}, {-4, 6, 6, -4}},
        {"polygon", {polygon.get()}, {-1, 4, 1, -1}},
        {"text frame", {text.get()}, {9, 12, 11, 8}},
        {"image frame", {image.get()}, {-11, -9, -9, -11}},
        {"point", {point.get()}, {2, 3, 2, 3}},
        {"point at the origin adds nothing", {origin.get()}, {0, 0, 0, 0}},
        {"after a point at the origin the next shape counts whole", {origin.get(), line.get()}, {10, 30, 20, 10}},
        {"point then polyline", {point.get(), line.get()}, {2, 30, 20, 3}},
        {"arc: its 1-degree polyline", {arc.get()}, {0, 1, 1, 0}},
        {"ellipse: its 80-point polygon", {ellipse.get()}, {-3, 2, 3, -2}},
        {"elliptic arc: its polyline", {ellipticArc.get()}, {0, 2, 3, 0}},
        {"style geometry around a collection", {styled.get()}, {-5, 3, 5, -3}},
        {"nothing to measure", {emptyLine.get(), emptyStyle.get()}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        ExpectRect(RangeOf(c.geometries), c.expected, c.what);
}

// Arcs are measured without their polyline: the extent must still be the
// polyline's to the last bit, or placing an imported drawing at a point
// would move every element by a hair.
TEST(ElementRange, ArcExtentIsItsPolylinesExactly) {
    // The tiny radius and the far-off centres test rounding; starts sit on and just beside axis
    // crossings; negative sweeps run the other way.
    const TCADPoint centres[] = {{0, 0, 0}, {1234.5, -987.25, 0}, {1e6, 3e5, 0}};
    const double radii[] = {1e-6, 2.5, 17, 4000};
    const double starts[] = {0, 1e-9, 45, 89.5, 90, 179.99, 270.5, 359.9};
    const double sweeps[] = {0.3, 1, 37.5, 90, 180, 270, 359.5, -20, -180, -300};
    int measured = 0;
    for (const TCADPoint& c : centres)
        for (const double r : radii)
            for (const double start : starts)
                for (const double sweep : sweeps) {
                    const auto at = [&](double degrees) { return PolarPoint(c, r, degrees * kPi / 180); };
                    // Start, middle and end on the circle; the middle point fixes which way round
                    // the arc goes.
                    TCADArrayPoint points = {at(start), at(start + sweep / 2), at(start + sweep)};
                    PointsToRelative(points);
                    auto arc = MakeSimple<TArcGeometry>(points);
                    // The reference extent comes from the polyline built at the visitor's own
                    // step, measured as an ordinary polyline.
                    auto line = MakeSimple<TPolyLineGeometry>(ArcToPolyLine(points, TGeometryVisitor::kArcStepDegrees));
                    const TCADRect got = RangeOf({arc.get()});
                    const TCADRect expected = RangeOf({line.get()});
                    const std::string what = "centre " + std::to_string(c.X) + " radius " + std::to_string(r) +
                                             " start " + std::to_string(start) + " sweep " + std::to_string(sweep);
                    // The comparison is exact equality, not a tolerance, because the two results
                    // must match bit for bit.
                    EXPECT_EQ(got.Left, expected.Left) << what;
                    EXPECT_EQ(got.Top, expected.Top) << what;
                    EXPECT_EQ(got.Right, expected.Right) << what;
                    EXPECT_EQ(got.Bottom, expected.Bottom) << what;
                    ++measured;
                }
    // 3 centres × 4 radii × 8 starts × 10 sweeps = 960 cases; this fails if a loop ever runs
    // short.
    EXPECT_EQ(measured, 3 * 4 * 8 * 10);
    // Collinear and coinciding points, and an arc short of its points.
    for (const TCADArrayPoint& points : {TCADArrayPoint{{0, 0, 0}, {1, 1, 0}, {3, 3, 0}},
                                         TCADArrayPoint{{4, 4, 0}, {1, 1, 0}, {1, 1, 0}}}) {
        auto arc = MakeSimple<TArcGeometry>(points);
        auto line = MakeSimple<TPolyLineGeometry>(ArcToPolyLine(points, TGeometryVisitor::kArcStepDegrees));
        ExpectRect(RangeOf({arc.get()}), RangeOf({line.get()}), "degenerate");
    }
    auto shortArc = MakeSimple<TArcGeometry>({{1, 1, 0}, {2, 2, 0}});
    // An arc with only two points contributes nothing, so the range stays all zero.
    ExpectRect(RangeOf({shortArc.get()}), {0, 0, 0, 0}, "short of points");
}

} // namespace
