#include "FixedView.h"
#include "support/SampleDrawing.h"

#include "editing/snap/SnapService.h"
#include "editing/snap/StepSnap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

using namespace zor;
using namespace zor::test;

namespace {

// The catch distances the edit service sets.
void EditServiceApertures(TSnapService& snap) {
    const int pixels[kSnapKinds] = {4, 8, 8, 10, 10, 10, 10, 10, 255};
    for (int kind = 0; kind < kSnapKinds; ++kind)
        snap.SetAperture(kind, pixels[kind]);
}

} // namespace

TEST(StepSnap, Table) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        TCADPoint point;
        double step;
        double tolerance;
        std::optional<TCADPoint> snapped;
        std::int32_t index;
    } cases[] = {
        {P(13, 21), 10, 2, P(13, 20), 0},     // 3 from the node in X: onto the line Y = 20
        {P(11, 21), 10, 2, P(10, 20), 1},     // within 2 on both axes: the node
        {P(14, 14), 10, 2, std::nullopt, -1}, // 4 from either line
        {P(-7, -3), 10, 5, P(-10, 0), 1},     // left of and below the origin, to the nearer node
        {P(-2, -8), 10, 5, P(0, -10), 1},      {P(-13, -21), 10, 2, P(-13, -20), 0},
        {P(-5, 0), 10, 5, P(0, 0), 1},       // halfway goes up
        {P(0.4, 0.6), 1, 63.75, P(0, 1), 1}, // a tolerance over half a step: always a node
        {P(3, 4), 0, 100, std::nullopt, -1},   {P(3, 4), -10, 100, std::nullopt, -1},
        {P(3, 4), nan, 100, std::nullopt, -1},
    };
    for (const auto& c : cases) {
        const std::optional<TSnapedRecord> r = StepSnap(c.point, c.step, c.tolerance, skGrid);
        SCOPED_TRACE(testing::Message() << "(" << c.point.X << ", " << c.point.Y << ") step " << c.step);
        ASSERT_EQ(r.has_value(), c.snapped.has_value());
        if (!r)
            continue;
        EXPECT_EQ(r->Point.X, c.snapped->X);
        EXPECT_EQ(r->Point.Y, c.snapped->Y);
        EXPECT_EQ(r->Index, c.index);
        EXPECT_DOUBLE_EQ(r->Distance, PointDistance(c.point, *c.snapped));
    }
}

TEST(SnapService, AcrossKindsTheFartherCandidateWinsAndNothingCatchesWithoutAMode) {
    TEditFixture f;
    TFixedView view(&f.document);
    view.rulerStep = 1;
    view.gridStep = 10;
    TSnapService snap(view);
    EditServiceApertures(snap);
    snap.SetAperture(skRuler, 100);
    snap.SetAperture(skGrid, 100);
    snap.SetMode(smRuler | smGrid);
    TSnapedRecord record;
    // The ruler's node (3, 0) is 0.5 away, the grid's (0, 0) 2.5.
    ASSERT_TRUE(snap.SnapPoint(record, P(2.5, 0)));
    EXPECT_EQ(record.Kind, skGrid);
    EXPECT_EQ(record.Point.X, 0);

    snap.SetMode(smIntersection);
    EXPECT_FALSE(snap.SnapPoint(record, P(2.5, 0)));
    view.gridStep = 0;
    snap.SetMode(smGrid);
    EXPECT_FALSE(snap.SnapPoint(record, P(2.5, 0))) << "no grid of step 0";
}

TEST(SnapService, ElementsOutlinesVerticesCentresAndConnectionPoints) {
    TSampleDrawing d;
    TFixedView view(&d.f.document);
    TSnapService snap(view);
    EditServiceApertures(snap);
    TSnapedRecord record;

    snap.SetMode(smGeometry);
    ASSERT_TRUE(snap.SnapPoint(record, P(45, -29.5))) << "the line's outline";
    EXPECT_EQ(record.Kind, skOutline);
    EXPECT_EQ(record.Element, d.line);
    EXPECT_EQ(record.Point.X, 45);
    EXPECT_EQ(record.Point.Y, -30);

    snap.SetMode(smVertex);
    ASSERT_TRUE(snap.SnapPoint(record, P(41, -29.5)));
    EXPECT_EQ(record.Point.X, 40);
    EXPECT_EQ(record.Index, 0);

    auto circle = std::make_unique<TCircleGeometry>();
    circle->SetPointArray({P(0, -60), P(5, 0)});
    TElement* ring = d.f.Put(Plain(std::move(circle)));
    snap.SetMode(smCenter);
    ASSERT_TRUE(snap.SnapPoint(record, P(1, -59)));
    EXPECT_EQ(record.Element, ring);
    EXPECT_EQ(record.Kind, skCentre);

    // B's point 0 is taken by ab; after ab lets go it catches.
    snap.SetMode(smConnectionPoint);
    EXPECT_FALSE(snap.SnapPoint(record, P(51, 21)));
    d.ab->SetEndElement(nullptr);
    ASSERT_TRUE(snap.SnapPoint(record, P(51, 21)));
    EXPECT_EQ(record.Kind, skConnectionPoint);
    EXPECT_EQ(record.Element, d.b);
    EXPECT_EQ(record.Point.X, 50);
}

TEST(SnapService, ATextNeverSnapsAndAGroupSnapsToItsFirstMemberThatDoes) {
    TSampleDrawing d;
    TFixedView view(&d.f.document);
    TSnapService snap(view);
    EditServiceApertures(snap);
    snap.SetMode(smVertex);
    TSnapedRecord record;
    EXPECT_FALSE(snap.SnapToElement(record, *d.text, P(-8, 43)));
    ASSERT_TRUE(snap.SnapToElement(record, *d.a, P(9.5, 4.5)));
    EXPECT_EQ(record.Element, d.Child(d.a, 0)) << "the box, not the name";
    EXPECT_EQ(record.Point.X, 10);
    EXPECT_EQ(record.Point.Y, 5);
}

TEST(SnapService, MovedElementsSnapByTheirConnectionPoints) {
    TEditFixture f;
    TFixedView view(&f.document);
    view.gridStep = 10;
    TSnapService snap(view);
    EditServiceApertures(snap);
    snap.SetMode(smGrid);
    // Two points 31 apart: moved by (1, 0) one lies 1 from the node (30, 0)
    // and the other 0.5 from the node (60, 0).
    auto moving = Plain(RectangleAround(P(15.5, 0), 16, 2));
    moving->GetConnectionPoints().Add(P(-15.5, 0));
    moving->GetConnectionPoints().Add(P(15.5, 0));
    TElement* element = f.Put(std::move(moving));
    element->SetCapture(false);
    TCADPoint offset = P(30.5, 0.2);
    TSnapedRecord record;
    ASSERT_TRUE(snap.SnapElements(record, offset, {element}));
    EXPECT_NEAR(offset.X, 30.5 - 0.5, 1e-12);
    EXPECT_NEAR(offset.Y, 0, 1e-12);

    // Without connection points the corners of the extent snap.
    element->GetConnectionPoints().Clear();
    offset = P(0.3, 0.4);
    ASSERT_TRUE(snap.SnapElements(record, offset, {element}));
    EXPECT_EQ(record.Index, 1);
}

TEST(SnapService, AMovedSymbolsOwnConnectionPointsDoNotHoldItBack) {
    TSampleDrawing d;
    TFixedView view(&d.f.document);
    TSnapService snap(view);
    EditServiceApertures(snap);
    snap.SetMode(smConnectionPoint);
    d.ab->SetBeginElement(nullptr);
    d.hanging->SetBeginElement(nullptr);
    // A small drag of A: its old free points lie within reach of the moved ones.
    TCADPoint offset = P(0.5, 0.5);
    TSnapedRecord record;
    d.a->SetCapture(false); // as the edit service does for the selection
    EXPECT_FALSE(snap.SnapElements(record, offset, {d.a}));
    EXPECT_EQ(offset.X, 0.5);
    d.a->SetCapture(true);
    EXPECT_TRUE(snap.SnapElements(record, offset, {d.a}));
    EXPECT_EQ(offset.X, 0);
}
