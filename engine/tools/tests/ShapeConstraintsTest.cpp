// Shift while drawing: the constraints on their own at the boundaries, and
// through real gestures in every quadrant and on a rotated view.

#include "DrawingFixture.h"

#include "tools/drawing/EllipseTool.h"
#include "tools/drawing/IsocelesTriangleTool.h"
#include "tools/drawing/LineTool.h"
#include "tools/drawing/PolyLineTool.h"
#include "tools/drawing/RectangleTool.h"
#include "tools/drawing/ShapeConstraints.h"
#include "tools/drawing/SquareTool.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace zor;
using namespace zor::test;

namespace {

// Equilateral triangles use it: a base b has the height b * sqrt(3) / 2, and a height h needs the
// base 2h / sqrt(3).
const double kRoot3 = std::sqrt(3.0);

// One row of the boundary table: a constraint, the point given to it with the start s below, and
// the point it must return.
struct ConstraintCase {
    const char* what;
    // A plain function pointer, so each row names DirectionConstraint, Square or
    // TriangleConstraint directly.
    TCADPoint (*constrain)(const TCADPoint&, const TCADPoint&);
    TCADPoint point;
    TCADPoint expected;
};

// Wraps SquareConstraint in a function with exactly the pointer type of ConstraintCase::constrain.
TCADPoint Square(const TCADPoint& s, const TCADPoint& p) {
    return SquareConstraint(s, p);
}

TEST(ShapeConstraints, BoundariesFromAStartOffTheOrigin) {
    // Offsets are taken from this start: P(30, 30) is the offset (20, 10), whose dy is exactly
    // half of dx and so stays horizontal, while 30.001 tips it to 45 degrees, where dy takes dx's
    // size, 20.
    const TCADPoint s = P(10, 20);
    // Square rows: P(-20, 10) is the offset (-30, -10), so the height becomes 30 with its own
    // sign, y = -10; P(12, -10) is (2, -30), so the width becomes 30, x = 40. Triangle rows: (20,
    // 10) gets the height 10 * sqrt(3); (1, -3 * sqrt(3)) gets the width 6, so x = 16; equal
    // offsets (3, 3) take the height branch, x = 10 + 2 * sqrt(3).
    const ConstraintCase cases[] = {
        {"direction: at half the offset still horizontal", DirectionConstraint, P(30, 30), P(30, 20)},
        {"direction: past half goes to 45 degrees", DirectionConstraint, P(30, 30.001), P(30, 40)},
        {"direction: at half the offset still vertical", DirectionConstraint, P(5, 10), P(10, 10)},
        {"direction: equal offsets are 45 degrees", DirectionConstraint, P(0, 10), P(0, 10)},
        {"direction: no offset stays", DirectionConstraint, s, s},
        {"square: wider sets the height", Square, P(-20, 10), P(-20, -10)},
        {"square: equal offsets stay", Square, P(0, 30), P(0, 30)},
        {"square: taller sets the width", Square, P(12, -10), P(40, -10)},
        {"triangle: wider gives the equilateral height", TriangleConstraint, P(30, 30), P(30, 20 + 10 * kRoot3)},
        // The height gives the width 2h / sqrt(3), as the other branch does.
        {"triangle: taller gives the equilateral width", TriangleConstraint, P(11, 20 - 3 * kRoot3),
         P(16, 20 - 3 * kRoot3)},
        {"triangle: equal offsets take the width from the height", TriangleConstraint, P(13, 23),
         P(10 + 2 * kRoot3, 23)},
    };
    // Every row runs against the same start; the tolerance covers the sqrt(3) values, and the
    // row's text tags any failure.
    for (const ConstraintCase& c : cases) {
        const TCADPoint got = c.constrain(s, c.point);
        EXPECT_NEAR(got.X, c.expected.X, 1e-9) << c.what;
        EXPECT_NEAR(got.Y, c.expected.Y, 1e-9) << c.what;
    }
}

// Half the base and the height make a right triangle whose hypotenuse is a slanted side, equal to
// the base only when all three sides are; the points cover a wider, a taller and an equal offset,
// with a negative sign on either axis.
TEST(ShapeConstraints, AnEquilateralTriangleHasEqualSidesWhicheverOffsetIsLarger) {
    const TCADPoint s = P(0, 0);
    for (const TCADPoint& p : {P(30, -10), P(-10, 30), P(7, -7)}) {
        const TCADPoint c = TriangleConstraint(s, p);
        // E.g. (30, -10): base 30, height -15 * sqrt(3), side hypot(15, 15 * sqrt(3)) = 30.
        const double base = std::fabs(c.X - s.X);
        const double side = std::hypot(base / 2, c.Y - s.Y);
        EXPECT_NEAR(side, base, 1e-9) << p.X << "," << p.Y;
    }
}

// ---- through the tools

struct QuadrantCase {
    const char* tool;
    std::function<std::unique_ptr<TCADTool>()> make;
    // The release offset from the press, and where Shift puts it.
    TCADPoint offset;
    TCADPoint constrained;
};

class ShiftTest : public DrawingTest {};

TEST_F(ShiftTest, EachToolConstrainsInEveryQuadrantAndTheHostGetsTheConstrainedPoint) {
    // Factories rather than tools, so each round builds a fresh tool.
    const auto line = [] { return std::make_unique<TLineTool>(); };
    const auto rectangle = [] { return std::make_unique<TRectangleTool>(); };
    const auto ellipse = [] { return std::make_unique<TEllipseTool>(); };
    const auto triangle = [] { return std::make_unique<TIsocelesTriangleTool>(); };
    // The equilateral height for the triangle rows' base 20, 10 * sqrt(3).
    const double h = 20 * kRoot3 / 2;
    std::vector<QuadrantCase> cases;
    // sx and sy mirror each offset into all four quadrants, and the expected point mirrors with
    // it.
    for (const double sx : {1.0, -1.0}) {
        for (const double sy : {1.0, -1.0}) {
            // The line rows cover the three direction outcomes: (20, 10) has dy at half of dx and
            // stays flat, (20, 30) has dx past half of dy and goes to 45 degrees at the larger 30,
            // (10, 30) has dx at half and goes upright; the shape rows give both sides the larger
            // offset.
            cases.push_back({"line flat", line, P(20 * sx, 10 * sy), P(20 * sx, 0)});
            cases.push_back({"line steep", line, P(20 * sx, 30 * sy), P(30 * sx, 30 * sy)});
            cases.push_back({"line upright", line, P(10 * sx, 30 * sy), P(0, 30 * sy)});
            cases.push_back({"rectangle", rectangle, P(20 * sx, 10 * sy), P(20 * sx, 20 * sy)});
            cases.push_back({"ellipse", ellipse, P(10 * sx, 20 * sy), P(20 * sx, 20 * sy)});
            cases.push_back({"triangle", triangle, P(20 * sx, 10 * sy), P(20 * sx, h * sy)});
        }
    }
    // Offsets are added to this press point, both for the drag and for the expected world point.
    const TCADPoint start = P(-10, 5);
    for (const QuadrantCase& c : cases) {
        // A fresh fixture per round, so ElementCount() below counts only this round's figure.
        Restart();
        std::unique_ptr<TCADTool> tool = c.make();
        Use(*tool);
        const TCADPoint end = P(start.X + c.offset.X, start.Y + c.offset.Y);
        // Shift is held for the whole drag, given in window pixels through At().
        gesture.Drag(At(start.X, start.Y), At(end.X, end.Y), Qt::ShiftModifier);
        const std::string where =
            std::string(c.tool) + " towards " + std::to_string(c.offset.X) + "," + std::to_string(c.offset.Y);
        // seen holds the world point of the last mouse event the host was handed, which must be
        // the constrained point rather than the raw release.
        EXPECT_NEAR(seen.x, start.X + c.constrained.X, 1e-9) << where;
        EXPECT_NEAR(seen.y, start.Y + c.constrained.Y, 1e-9) << where;
        ASSERT_EQ(ElementCount(), 1) << where;
        // The figure reaches the constrained point: its extent's far corner.
        const TCADRect r = Last()->GetRect();
        // A zero component means no extent on that axis, so that side is not checked; otherwise
        // the side on the offset's sign is, Right or Top for positive values.
        if (c.constrained.X != 0) {
            EXPECT_NEAR(c.constrained.X > 0 ? r.Right : r.Left, start.X + c.constrained.X, 1e-6) << where;
        }
        if (c.constrained.Y != 0) {
            EXPECT_NEAR(c.constrained.Y > 0 ? r.Top : r.Bottom, start.Y + c.constrained.Y, 1e-6) << where;
        }
        // The tool goes at the end of the round: the server lets go of it first.
        server->SetCurrTool(nullptr);
    }
}

TEST_F(ShiftTest, APolylineSegmentEndsWhereShiftPutsIt) {
    TPolyLineTool tool;
    Use(tool);
    // The second vertex is constrained from the first: the offset (20, 8) has dy below half of dx,
    // so it lands at (20, 0).
    gesture.Click(At(0, 0));
    gesture.Click(At(20, 8), Qt::LeftButton, Qt::ShiftModifier);
    // Constrained from the previous vertex (20, 0), not the first: (4, 30) goes upright to (20,
    // 30), and the double-click also ends the polyline.
    gesture.DoubleClick(At(24, 30), Qt::LeftButton, Qt::ShiftModifier);
    ASSERT_EQ(ElementCount(), 1);
    ExpectPoints(Points(Last()), {P(0, 0), P(20, 0), P(20, 30)});
}

// The four corners of an added rectangle in window pixels.
std::vector<QPointF> WindowCorners(TCADView& view, const TElement& element) {
    // The corners are the centre p[0] plus or minus the vectors p[1] and p[2]; the cast throws
    // std::bad_cast for any other geometry class.
    const TCADArrayPoint& p = dynamic_cast<const TSimpleGeometry&>(*element.GetGeometry()).GetPointArray();
    std::vector<QPointF> corners;
    // The sign pairs walk the four corners in turn around the figure.
    for (const auto& [a, b] : {std::pair{1, 1}, {-1, 1}, {-1, -1}, {1, -1}}) {
        const TCADPoint w = MakeCADPoint(p[0].X + a * p[1].X + b * p[2].X, p[0].Y + a * p[1].Y + b * p[2].Y);
        // Each corner goes to window pixels, where the view's rotation shows.
        const TPoint px = view.WorldToWindow(w.X, w.Y);
        corners.emplace_back(px.X, px.Y);
    }
    return corners;
}

TEST_F(ShiftTest, OnARotatedViewRectanglesAndSquaresAreUprightInTheWindow) {
    // 30 degrees in radians, so the world axes are not the window's.
    view.SetRotation(30 * std::numbers::pi / 180);
    TRectangleTool rectangle;
    TSquareTool square;
    // The corners are compared with the pixels pressed and released.
    rectangle.SetSnapOff(true);
    square.SetSnapOff(true);
    struct Case {
        const char* what;
        TCADTool* tool;
        Qt::KeyboardModifiers mods;
        bool square;
    };
    // Shift on the rectangle tool and the square tool alone must both give squares; the plain
    // rectangle follows the drag.
    const Case cases[] = {
        {"rectangle", &rectangle, {}, false},
        {"rectangle with Shift", &rectangle, Qt::ShiftModifier, true},
        {"square", &square, {}, true},
    };
    const QPoint from(150, 100);
    // One release in each quadrant around the press, in window pixels with y downward, e.g. (270,
    // 160) is 120 right and 60 down.
    for (const QPoint to : {QPoint(270, 160), QPoint(60, 140), QPoint(110, 20), QPoint(230, 60)}) {
        for (const Case& c : cases) {
            Restart();
            Use(*c.tool);
            gesture.Drag(from, to, c.mods);
            ASSERT_EQ(ElementCount(), 1) << c.what;
            const std::vector<QPointF> corners = WindowCorners(view, *Last());
            std::vector<double> xs, ys;
            for (const QPointF& q : corners) {
                xs.push_back(q.x());
                ys.push_back(q.y());
            }
            // Sorted, the four values of an upright rectangle fall into two pairs, the smallest
            // two and the largest two.
            std::sort(xs.begin(), xs.end());
            std::sort(ys.begin(), ys.end());
            // Two distinct columns and rows of corners (pixels are rounded).
            EXPECT_LE(xs[1] - xs[0], 1) << c.what;
            EXPECT_LE(xs[3] - xs[2], 1) << c.what;
            EXPECT_LE(ys[1] - ys[0], 1) << c.what;
            EXPECT_LE(ys[3] - ys[2], 1) << c.what;
            // The outer columns and rows give the figure's extent in the window.
            const double width = xs[3] - xs[0];
            const double height = ys[3] - ys[0];
            // The press corner stays where it was pressed.
            EXPECT_TRUE(std::any_of(corners.begin(), corners.end(), [&](const QPointF& q) {
                return std::abs(q.x() - from.x()) <= 1 && std::abs(q.y() - from.y()) <= 1;
            })) << c.what;
            if (c.square) {
                // A square's side is the larger pixel offset: towards (270, 160) it is 120, while
                // the plain rectangle there is 120 by 60.
                EXPECT_LE(std::abs(width - height), 2) << c.what;
                EXPECT_NEAR(std::max(width, height), std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y())),
                            2)
                    << c.what;
            } else {
                EXPECT_NEAR(width, std::abs(to.x() - from.x()), 2) << c.what;
                EXPECT_NEAR(height, std::abs(to.y() - from.y()), 2) << c.what;
            }
        }
    }
}

} // namespace
