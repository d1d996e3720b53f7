/*
 * Checks that MoveElementPoint moves one stored point of an element and, for a two-point polyline,
 * carries the label and the port along as the line stretches and turns about the end that stays
 * put. It also checks that integer device coordinates round and clamp. Shapes are built with the
 * TransformTestUtil helpers and read back through their stored points, where each point after the
 * first is kept as an offset from the first. The device cases end by checking that a stored array
 * and the same points given absolutely transform alike.
 */
#include "TransformTestUtil.h"

#include "model/elements/ElementPointMove.h"
#include "model/math/CADTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace zor;
using namespace zor::test;

namespace {

// Returns the geometry's own point array by reference, so it sees the stored form, offsets
// included. The element must have a TSimpleGeometry, and labels are read this way too.
TCADArrayPoint& StoredPoints(TElement& element) {
    return static_cast<TSimpleGeometry*>(element.GetGeometry())->GetPointArray();
}

// Centre of the first label's rectangle, so the element must have at least one label.
TCADPoint LabelCentre(const TElement& element) {
    return CADRectCenter(element.GetLabels().GetItem(0)->GetRect());
}

// A line from (0, 0) to (10, 0) with a label above its middle and a port on
// its far end.
std::unique_ptr<TElement> LabelledLine() {
    // The port sits on the far end, so it follows that end in every case below.
    auto line = ElementWith(MakeSimple<TPolyLineGeometry>({{0, 0, 0}, {10, 0, 0}}), {{10, 0, 0}});
    AddLabel(*line, P(5, 2));
    return line;
}

TEST(MoveElementPoint, LabelAndPortFollowTheStretchAndTurnAboutTheFixedEnd) {
    const struct {
        const char* name;
        int index;
        TCADPoint offset;
        TCADArrayPoint points;
        TCADPoint label, port;
    } cases[] = {
        {"far end turned up", 1, P(-10, 10), {P(0, 0), P(0, 10)}, P(-2, 5), P(0, 10)},
        {"far end stretched", 1, P(10, 0), {P(0, 0), P(20, 0)}, P(10, 2), P(20, 0)},
        {"first end stretched", 0, P(-10, 0), {P(-10, 0), P(20, 0)}, P(0, 2), P(10, 0)},
    };
    // Traced for the first end stretched: the first point moves to (-10, 0) while the far end
    // stays at (10, 0), so its stored offset grows to (20, 0). The length doubles, so the label 5
    // from the fixed end lands 10 from it at (0, 2), still 2 off the line, and the port on the
    // fixed end stays at (10, 0).
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto line = LabelledLine();
        MoveElementPoint(*line, c.index, c.offset);
        ExpectPoints(StoredPoints(*line), c.points);
        ExpectPointNear(LabelCentre(*line), c.label, "label");
        ExpectPointNear(PortAt(*line, 0), c.port, "port");
        const auto& text = StoredPoints(*line->GetLabels().GetItem(0));
        // The label's own stored offsets are the same in every case, so it is moved as a whole and
        // is neither turned nor resized with the line.
        ExpectPoints({text[1], text[2]}, {P(2, 0), P(0, 1)});
    }
}

// Both a line without length and an end dragged onto the other end used to
// divide by zero and leave NaN in the label and the ports.
TEST(MoveElementPoint, LineWithoutLengthLeavesLabelAndPortsAlone) {
    auto line = ElementWith(MakeSimple<TPolyLineGeometry>({{3, 3, 0}, {0, 0, 0}}), {{1, 1, 0}});
    AddLabel(*line, P(3, 5));
    // The stored second point (0, 0) puts both ends at (3, 3), so no turn or scale can be derived.
    // The move still lands the end at stored (4, 0).
    MoveElementPoint(*line, 1, P(4, 0));
    ExpectPoints(StoredPoints(*line), {P(3, 3), P(4, 0)});
    ExpectPointNear(LabelCentre(*line), P(3, 5));
    ExpectPointNear(PortAt(*line, 0), P(4, 4));

    auto collapsed = LabelledLine();
    // The first move drops the far end onto the first end, so the second move starts from a line
    // of no length and must still leave finite values.
    MoveElementPoint(*collapsed, 1, P(-10, 0));
    MoveElementPoint(*collapsed, 1, P(0, 10));
    ExpectPoints(StoredPoints(*collapsed), {P(0, 0), P(0, 10)});
    for (const TCADPoint& p : {LabelCentre(*collapsed), PortAt(*collapsed, 0)}) {
        EXPECT_TRUE(std::isfinite(p.X));
        EXPECT_TRUE(std::isfinite(p.Y));
    }
}

TEST(MoveElementPoint, OtherShapesMoveOnlyThePointAndBadIndexesChangeNothing) {
    auto arc = ElementWith(MakeSimple<TArcGeometry>({{0, 0, 0}, {5, 5, 0}, {10, 0, 0}}));
    MoveElementPoint(*arc, 0, P(1, 1));
    // The arc's other points keep their absolute places, so their offsets from the moved first
    // point shrink: (5, 5) becomes (4, 4) from (1, 1).
    ExpectPoints(StoredPoints(*arc), {P(1, 1), P(4, 4), P(9, -1)});
    MoveElementPoint(*arc, 2, P(0, 2));
    ExpectPoints(StoredPoints(*arc), {P(1, 1), P(4, 4), P(9, 1)});

    auto polyline = ElementWith(MakeSimple<TPolyLineGeometry>({{0, 0, 0}, {5, 0, 0}, {0, 5, 0}}), {{1, 0, 0}});
    // Here the middle of three points moves and the port at (1, 0) stays where it was.
    MoveElementPoint(*polyline, 1, P(0, 1));
    ExpectPoints(StoredPoints(*polyline), {P(0, 0), P(5, 1), P(0, 5)});
    ExpectPointNear(PortAt(*polyline, 0), P(1, 0));
    // Both an index below zero and one past the last point leave the stored points unchanged.
    for (const int index : {-1, 3}) {
        MoveElementPoint(*polyline, index, P(7, 7));
        ExpectPoints(StoredPoints(*polyline), {P(0, 0), P(5, 1), P(0, 5)});
    }

    auto rect = ElementWith(RectGeometry(0, 2, 2, 0));
    MoveElementPoint(*rect, 0, P(7, 7));
    ExpectPoints(StoredPoints(*rect), {P(1, 1), P(1, 0), P(0, 1)});
    // An element with no geometry has no point to move; the call only has to return.
    TElement empty;
    MoveElementPoint(empty, 0, P(1, 1));
}

// Halves go to the even neighbour, so 2.5 gives 2 and -3.5 gives -4. Values beyond int32 clamp to
// its ends, and NaN gives 0.
TEST(DevicePoints, RoundHalvesToEvenAndClamp) {
    const TCADMatrix identity = IdentityMatrix();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        TCADPoint p;
        std::int32_t x, y;
    } cases[] = {
        {P(2.5, -3.5), 2, -4},
        {P(0.49, -0.51), 0, -1},
        {P(1e300, -1e300), std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min()},
        {P(nan, nan), 0, 0},
    };
    for (const auto& c : cases) {
        const TPoint d = TransformPointToDevice(c.p, identity);
        EXPECT_EQ(d.X, c.x);
        EXPECT_EQ(d.Y, c.y);
    }

    // The product scales first and then translates: the absolute point (11, 12) becomes (44, -48)
    // and then (45, -48), the values checked below.
    const TCADMatrix scale = MatrixMultiply(ScaleMatrix(4, -4), TranslateMatrix(1, 0, 0));
    // The stored (1, 2) is the offset from (10, 10), the same point as the absolute (11, 12) on
    // the next line.
    const TArrayOfPoint stored = TransformPointArray({P(10, 10), P(1, 2)}, scale);
    const TArrayOfPoint absolute = TransformAbsolutePointArray({P(10, 10), P(11, 12)}, scale);
    ASSERT_EQ(stored.size(), 2u);
    ASSERT_EQ(absolute.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(stored[i].X, absolute[i].X);
        EXPECT_EQ(stored[i].Y, absolute[i].Y);
    }
    EXPECT_EQ(stored[1].X, 45);
    EXPECT_EQ(stored[1].Y, -48);
}

} // namespace
