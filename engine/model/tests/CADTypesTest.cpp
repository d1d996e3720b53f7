/*
 * Pins down the value rules of the CAD point and rectangle helpers. These cover one tolerance
 * shared by numbers, points and rectangles, which builders normalise and which keep their input,
 * and bounds, containment, union, offset and corners. Rectangles here have Top above Bottom, as
 * CADRectFromPoints gives top 7 and bottom 1 for y values 1 and 7.
 */
#include "model/math/CADTypes.h"

#include <gtest/gtest.h>

using namespace zor;

namespace {

// Compares each side exactly, with the arguments in left, top, right, bottom order.
void ExpectRect(const TCADRect& r, double left, double top, double right, double bottom) {
    EXPECT_EQ(r.Left, left);
    EXPECT_EQ(r.Top, top);
    EXPECT_EQ(r.Right, right);
    EXPECT_EQ(r.Bottom, bottom);
}

} // namespace

TEST(CADTypes, ToleranceRule) {
    struct Case {
        double a, b;
        bool equal;
    };
    // The cases bound the limit: near zero it lies between 1e-12 and 2e-12, and at one million
    // between 1e-7 and 1e-5, so it grows with the size of the values. -3 and 3 differ, so signs
    // are not dropped.
    const Case cases[] = {
        {1.0, 1.0 + 1e-13, true}, {1.0, 1.0 + 1e-11, false}, {0.0, 1e-12, true}, // absolute floor near zero
        {0.0, 2e-12, false},      {1e6, 1e6 + 1e-7, true},                       // relative above one
        {1e6, 1e6 + 1e-5, false}, {-3.0, 3.0, false},
    };
    // Each pair also goes through a point's X, a 3D point's Z and a rectangle's Top, and each must
    // follow the same rule.
    for (const auto& c : cases) {
        EXPECT_EQ(SameValue(c.a, c.b), c.equal) << c.a << " vs " << c.b;
        EXPECT_EQ(PointsEqual(MakeCADPoint(c.a, 0), MakeCADPoint(c.b, 0)), c.equal);
        EXPECT_EQ(PointsEqual(MakeCADPoint3D(0, 0, c.a), MakeCADPoint3D(0, 0, c.b)), c.equal);
        EXPECT_EQ(CADRectsEqual(MakeCADRect(0, c.a, 0, 0), MakeCADRect(0, c.b, 0, 0)), c.equal);
    }
}

TEST(CADTypes, PointBuildersSetZOnlyWhenAsked) {
    EXPECT_EQ(MakeCADPoint(1, 2).Z, 0);
    EXPECT_EQ(MakeCADPoint3D(1, 2, 3).Z, 3);
    // The int32 maximum converts to double exactly, and Z is set to 0.
    const TCADPoint p = CADPointFromPoint({-7, 2147483647});
    EXPECT_EQ(p.X, -7);
    EXPECT_EQ(p.Y, 2147483647.0);
    EXPECT_EQ(p.Z, 0);
}

TEST(CADTypes, RectangleBuildersNormalise) {
    ExpectRect(CADRectFromPoints(MakeCADPoint(5, 1), MakeCADPoint(2, 7)), 2, 7, 5, 1);
    // The size arguments are half sizes: centre (10, 20) with 3 and 4 gives left 7, right 13, top
    // 24 and bottom 16.
    ExpectRect(CADRectFromCenter(MakeCADPoint(10, 20), 3, 4), 7, 24, 13, 16);
    ExpectRect(SquareAroundPoint(MakeCADPoint(1, 1), 2), -1, 3, 3, -1);
    ExpectRect(MakeCADRect(5, 1, 2, 7), 5, 1, 2, 7); // kept as given
    const TCADRect r = MakeCADRect(-2, 10, 6, 4);
    // Width is 6 - (-2) = 8 and height is 10 - 4 = 6, with Top above Bottom; the centre is (2, 7).
    EXPECT_EQ(CADRectWidth(r), 8);
    EXPECT_EQ(CADRectHeight(r), 6);
    const TCADPoint c = CADRectCenter(r);
    EXPECT_EQ(c.X, 2);
    EXPECT_EQ(c.Y, 7);
}

TEST(CADTypes, PointsBounds) {
    // No points give the all-zero rectangle rather than an inverted one.
    ExpectRect(PointsBounds({}), 0, 0, 0, 0);
    const TCADRect single = PointsBounds({MakeCADPoint(3, 4)});
    ExpectRect(single, 3, 4, 3, 4);
    // Emptiness is not zero area: a single point at (3, 4) is not empty, while the same point at
    // the origin is.
    EXPECT_FALSE(IsCADRectEmpty(single));
    EXPECT_TRUE(IsCADRectEmpty(PointsBounds({MakeCADPoint(0, 0)})));
    ExpectRect(PointsBounds({MakeCADPoint(1, 5), MakeCADPoint(-2, 3), MakeCADPoint(4, -1)}), -2, 5, 4, -1);
}

TEST(CADTypes, PointInRectIncludesBorders) {
    const TCADRect r = MakeCADRect(0, 10, 10, 0);
    struct Case {
        double x, y;
        bool inside;
    };
    // Both borders count as inside, but 1e-7 past the right edge is already outside.
    const Case cases[] = {{5, 5, true}, {0, 0, true}, {10, 10, true}, {10.0000001, 5, false}, {5, -0.0001, false}};
    for (const auto& c : cases)
        EXPECT_EQ(PointInCADRect(r, MakeCADPoint(c.x, c.y)), c.inside) << c.x << "," << c.y;
}

TEST(CADTypes, UnionTreatsOnlyTheSecondEmptyRectangleAsAbsent) {
    struct Case {
        TCADRect r1, r2, expected;
        bool notEmpty;
    };
    const TCADRect e{};
    const TCADRect a = MakeCADRect(10, 20, 30, 5);
    // An empty first rectangle still adds the origin, so the first case gets left and bottom 0. An
    // empty second one is skipped, and two empties return false with an empty result.
    const Case cases[] = {
        {e, a, MakeCADRect(0, 20, 30, 0), true}, // empty first counts as the origin
        {a, e, a, true},
        {e, e, e, false},
        {a, MakeCADRect(-5, 8, 12, -3), MakeCADRect(-5, 20, 30, -3), true},
    };
    for (const auto& c : cases) {
        // The destination starts as ones, so each case shows it is fully overwritten.
        TCADRect dest{1, 1, 1, 1};
        EXPECT_EQ(UnionCADRect(dest, c.r1, c.r2), c.notEmpty);
        ExpectRect(dest, c.expected.Left, c.expected.Top, c.expected.Right, c.expected.Bottom);
    }
    TCADRect acc = a; // destination aliasing a source
    UnionCADRect(acc, acc, MakeCADRect(-5, 8, 12, -3));
    ExpectRect(acc, -5, 20, 30, -3);
}

TEST(CADTypes, OffsetAndCorners) {
    // A null rectangle is refused with false.
    EXPECT_FALSE(OffsetCADRect(nullptr, 1, 1));
    TCADRect r = MakeCADRect(0, 4, 2, 1);
    EXPECT_TRUE(OffsetCADRect(&r, 1, -1));
    ExpectRect(r, 1, 3, 3, 0);
    // The point already in the array is replaced, not appended to, and the corners come clockwise
    // from the top left.
    TCADArrayPoint corners{MakeCADPoint(9, 9)};
    CADRectCorners(r, corners);
    ASSERT_EQ(corners.size(), 4u);
    const double expected[4][2] = {{1, 3}, {3, 3}, {3, 0}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(corners[i].X, expected[i][0]);
        EXPECT_EQ(corners[i].Y, expected[i][1]);
    }
}
