/*
 * Tests how TCADCaptureService finds what lies under a point or a band: the order and filtering of
 * caught elements, which part of one element a point hits and the resize cursor that goes with it,
 * which connection points count as free, and whether a rotated viewport catches like an unrotated
 * one. Each test builds a drawing with TEditFixture or TSampleDrawing, wraps it in a TFixedView or
 * TViewPortCaptureView, and sets the service's aperture in pixels before asking. The helpers make
 * a one-point probe, collect what it catches, and put a square on a layer.
 */
#include "FixedView.h"
#include "support/SampleDrawing.h"

#include "editing/capture/CADCaptureService.h"
#include "editing/capture/ResizeCursor.h"
#include "editing/capture/ViewPortCaptureView.h"
#include "editing/commands/AddConnectorSocketCommand.h"
#include "editing/commands/UpdateConnectorRelationCommand.h"

#include "view/render/CADViewPort.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace zor;
using namespace zor::test;

namespace {

using Elements = std::vector<TElement*>;

// The probe only has to live through the call in Captured, where the temporary is destroyed at the
// end of the full expression.
std::unique_ptr<TPointGeometry> PointProbe(const TCADPoint& p) {
    auto probe = std::make_unique<TPointGeometry>();
    probe->SetPointArray({p});
    return probe;
}

// No record is asked for; caught elements are appended in the service's order.
Elements Captured(const TCADCaptureService& service, const TFixedView& view, const TCADPoint& p) {
    Elements list;
    service.CaptureElements(PointProbe(p).get(), view, nullptr, list);
    return list;
}

// RectangleAround takes half sizes, so this square spans -10 to 10 on each axis around the centre,
// which the cursor cases below rely on.
TElement* Filled(TEditFixture& f, const TCADPoint& centre, int layer = 0) {
    return f.Put(Plain(RectangleAround(centre, 10, 10)), layer);
}

} // namespace

// later is on layer 0 and above on layer 1. Without collect-all, the first hit in a layer ends
// that layer, so later is missing; in both runs the label comes before its owner.
TEST(CaptureElements, LabelBeforeOwnerAndTheFirstHitEndsTheLayer) {
    TSampleDrawing d;
    TElement* later = Filled(d.f, P(0, 0));
    TElement* above = Filled(d.f, P(0, 0), 1);
    TFixedView view(&d.f.document);
    TCADCaptureService service;
    service.SetAperture(3);
    // Between A's box (up to y 5) and its label (from y 6): both within reach.
    const TCADPoint between = P(0, 5.5);
    EXPECT_EQ(Captured(service, view, between), (Elements{d.LabelOf(d.a), d.a, above}));
    service.SetCollectAll(true);
    EXPECT_EQ(Captured(service, view, between), (Elements{d.LabelOf(d.a), d.a, later, above}));
}

TEST(CaptureElements, SortsPointsAndTextsThenLinesThenShapesAndLeavesGroupsInPlace) {
    TEditFixture f;
    TElement* box = Filled(f, P(0, 0));
    TElement* line = f.Put(Plain(Shape<TPolyLineGeometry>({P(-20, 0), P(20, 0)})));
    TFixedView view(&f.document);
    TCADCaptureService service;
    service.SetAperture(3);
    service.SetCollectAll(true);
    // The line is put after the box yet comes first, because lines sort before shapes.
    EXPECT_EQ(Captured(service, view, P(1, 0)), (Elements{line, box})) << "the line lies on the filled box";

    // The sort alone: groups (no geometry) keep their slots, the others keep
    // their order among equals.
    auto group1 = std::make_unique<TElement>();
    auto group2 = std::make_unique<TElement>();
    auto text = Plain(RectangleAround<TTextGeometry>(P(0, 0), 1, 1));
    auto point = Plain(Shape<TPointGeometry>({P(0, 0)}));
    auto line2 = Plain(Shape<TPolyLineGeometry>({P(0, 0), P(1, 1)}));
    const struct {
        Elements in;
        Elements out;
    } cases[] = {
        {{box, group1.get(), line, group2.get(), text.get()}, {text.get(), group1.get(), line, group2.get(), box}},
        {{line, line2.get(), point.get(), box}, {point.get(), line, line2.get(), box}},
        {{group1.get(), group2.get()}, {group1.get(), group2.get()}},
        {{box, group1.get(), text.get(), point.get(), group2.get()},
         {text.get(), group1.get(), point.get(), box, group2.get()}},
    };
    // In the first case the groups hold slots 1 and 3, and slots 0, 2 and 4 are refilled in class
    // order with text, line and box. In the last case text stays before point, since both share a
    // class and text came first.
    for (const auto& c : cases) {
        Elements list = c.in;
        SortByOutlineClass(list);
        EXPECT_EQ(list, c.out);
    }
}

TEST(CaptureElements, HiddenAndUncatchableLayersAndElementsAreNeverFound) {
    TEditFixture f;
    TElement* shown = Filled(f, P(0, 0), 0);
    TElement* onHidden = Filled(f, P(0, 0), 1);
    TElement* onUncatchable = Filled(f, P(0, 0), 2);
    // Layer 1 is hidden and layer 2 refuses capture; turning off capture on the element itself
    // then removes the last one found.
    f.Layer(1)->SetVisible(false);
    f.Layer(2)->SetCapture(false);
    TFixedView view(&f.document);
    TCADCaptureService service;
    service.SetAperture(3);
    service.SetCollectAll(true);
    EXPECT_EQ(Captured(service, view, P(0, 0)), Elements{shown});
    shown->SetCapture(false);
    EXPECT_TRUE(Captured(service, view, P(0, 0)).empty());
    (void)onHidden;
    (void)onUncatchable;
}

TEST(CaptureElements, ABandTakesWhatItMeetsOrWithInsideOnlyWhatItHolds) {
    TEditFixture f;
    TElement* line = f.Put(Plain(Shape<TPolyLineGeometry>({P(0, 0), P(20, 0)})));
    TFixedView view(&f.document);
    TCADCaptureService service;
    auto band = RectangleAround(P(5, 0), 10, 5); // covers x from -5 to 15
    Elements list;
    service.CaptureElements(band.get(), view, nullptr, list);
    EXPECT_EQ(list, Elements{line});
    // With inside set, a band must hold the whole line, x 0 to 20. The first band stops at 15,
    // while the wide one spans -5 to 25.
    service.SetInside(true);
    list.clear();
    service.CaptureElements(band.get(), view, nullptr, list);
    EXPECT_TRUE(list.empty());
    // list is still empty at this point, so it needs no clear before this capture.
    auto wide = RectangleAround(P(10, 0), 15, 5);
    service.CaptureElements(wide.get(), view, nullptr, list);
    EXPECT_EQ(list, Elements{line});
    auto circle = std::make_unique<TCircleGeometry>();
    list.clear();
    service.CaptureElements(circle.get(), view, nullptr, list);
    EXPECT_TRUE(list.empty()) << "no band of that kind";
}

TEST(CaptureElement, CornersAndSidesOfAnExtentShowTheResizeCursorAlongThem) {
    TEditFixture f;
    TElement* box = Filled(f, P(0, 0));
    TFixedView view(&f.document);
    TCADCaptureService service;
    service.SetAperture(3);
    const struct {
        TCADPoint at;
        std::uint8_t kind;
        TCADPoint point;
        std::int16_t cursor;
    } cases[] = {
        {P(10.2, 0), ckSide, P(10, 0), crSizeWE}, // right edge, angle 0
        {P(0, 9.6), ckSide, P(0, 10), crSizeNS},  // top
        {P(9.8, 10.3), ckCorner, P(10, 10), crSizeNESW}, {P(-10, 10.2), ckCorner, P(-10, 10), crSizeNWSE},
        {P(5, 10), ckNothing, P(0, 0), crDefault}, // a side, but neither its middle nor a corner in reach
    };
    // At (5, 10) the point lies on the top side, 5 from both its middle and the corner, which is
    // beyond the aperture, so the miss must still report ckNothing.
    for (const auto& c : cases) {
        TCapturedElement hit;
        const bool found = service.CaptureElement(*box, c.at, false, &hit, view);
        EXPECT_EQ(found, c.kind != ckNothing);
        EXPECT_EQ(hit.Kind, c.kind);
        if (!found)
            continue;
        EXPECT_EQ(hit.Element, box);
        EXPECT_EQ(hit.Geometry, box->GetGeometry()) << "the element's own geometry";
        EXPECT_NEAR(hit.Point.X, c.point.X, 1e-12);
        EXPECT_NEAR(hit.Point.Y, c.point.Y, 1e-12);
        EXPECT_EQ(hit.Cursor, c.cursor);
        // With the square centred on the origin, the anchor is the hit point negated: corner (10,
        // 10) gives anchor X -10.
        EXPECT_NEAR(hit.Anchor.X, -c.point.X, 1e-12) << "the reflection through the centre";
    }
}

TEST(CaptureElement, VerticesSegmentsPointsAndShortPolygons) {
    TSampleDrawing d;
    TFixedView view(&d.f.document);
    TCADCaptureService service;
    service.SetAperture(3);
    TCapturedElement hit;
    // ab runs (10,0) (30,0) (30,20) (50,20).
    ASSERT_TRUE(service.CaptureElement(*d.ab, P(30.3, 0.2), false, &hit, view));
    EXPECT_EQ(hit.Kind, ckVertex);
    EXPECT_EQ(hit.Index, 1);
    EXPECT_EQ(hit.Anchor.X, 10);
    EXPECT_EQ(hit.Cursor, crSizeNESW);
    // (30.4, 10) lies beside the middle of the vertical segment from (30, 0) to (30, 20). Only
    // with the connector flag is it a hit, with point (30, 10) and index 2.
    EXPECT_FALSE(service.CaptureElement(*d.ab, P(30.4, 10), false, &hit, view));
    ASSERT_TRUE(service.CaptureElement(*d.ab, P(30.4, 10), true, &hit, view)) << "a connector's segment";
    EXPECT_EQ(hit.Kind, ckSegment);
    EXPECT_EQ(hit.Index, 2);
    EXPECT_EQ(hit.Point.X, 30);
    EXPECT_EQ(hit.Point.Y, 10);
    EXPECT_EQ(hit.Cursor, crHSplit) << "a vertical segment moves sideways";
    EXPECT_FALSE(service.CaptureElement(*d.r, P(95, -20), true, &hit, view)) << "only connectors";

    TElement* dot = d.f.Put(Plain(Shape<TPointGeometry>({P(200, 200)})));
    // 0.3 off catches and 1 off does not, which brackets the catch square of a 3-pixel aperture in
    // this view.
    EXPECT_TRUE(service.CaptureElement(*dot, P(200.3, 200), false, &hit, view)) << "a point against the catch square";
    EXPECT_FALSE(service.CaptureElement(*dot, P(201, 200), false, &hit, view));

    // A polygon of two points: its ends and middle catch; the rest of the edge does not.
    TElement* flat = d.f.Put(Plain(Shape<TPolygonGeometry>({P(300, 0), P(340, 0)})));
    // (320, 0.2) is near the middle of the one edge. (310, 0.2) lies on the edge but far from both
    // its middle and its ends, and that miss also resets Kind.
    ASSERT_TRUE(service.CaptureElement(*flat, P(320, 0.2), false, &hit, view));
    EXPECT_EQ(hit.Kind, ckSide);
    EXPECT_FALSE(service.CaptureElement(*flat, P(310, 0.2), false, &hit, view));
    EXPECT_EQ(hit.Kind, ckNothing);
}

TEST(ResizeCursor, AngleTable) {
    const struct {
        int degrees;
        std::int16_t cursor;
    } cases[] = {
        {0, crSizeWE},     {10, crSizeWE},    {11, crSizeNESW},  {45, crSizeNESW},  {79, crSizeNESW},
        {80, crSizeNS},    {100, crSizeNS},   {101, crSizeNWSE}, {169, crSizeNWSE}, {170, crSizeWE},
        {190, crSizeWE},   {191, crSizeNESW}, {259, crSizeNESW}, {260, crSizeNS},   {280, crSizeNS},
        {281, crSizeNWSE}, {349, crSizeNWSE}, {350, crSizeWE},   {355, crSizeWE},   {359, crSizeWE},
        {360, crSizeWE},   {-5, crSizeWE},
    };
    // The table repeats every 180 degrees: up to 10 either side of 0 gives WE, 11 to 79 NESW, 80
    // to 100 NS, and 101 to 169 NWSE; 360 and -5 fold onto 0.
    for (const auto& c : cases)
        EXPECT_EQ(ResizeCursorForAngle(c.degrees), c.cursor) << c.degrees;
    TRectangleGeometry rectangle;
    rectangle.SetPointArray(RectanglePointsAround(P(0, 0), 1, 1));
    const TCADPoint centre = P(0, 0);
    // The cursor follows the direction from the centre, so (1, 1) is 45 degrees.
    EXPECT_EQ(ResizeCursor(&rectangle, ckVertex, P(1, 1), centre), crSizeNESW);
    EXPECT_EQ(ResizeCursor(&rectangle, ckSide, P(1, -0.087), centre), crSizeWE) << "355 degrees";
    // With no geometry, or for a segment hit, the all-ways cursor is used.
    EXPECT_EQ(ResizeCursor(nullptr, ckCorner, P(1, 1), centre), crSizeAll);
    EXPECT_EQ(ResizeCursor(&rectangle, ckSegment, P(1, 1), centre), crSizeAll);
    // Cursor codes map to Qt shapes, and an unknown code such as 42 falls back to the arrow.
    EXPECT_EQ(CursorShapeFor(crSizeWE), Qt::SizeHorCursor);
    EXPECT_EQ(CursorShapeFor(crVSplit), Qt::SplitVCursor);
    EXPECT_EQ(CursorShapeFor(42), Qt::ArrowCursor);
}

TEST(CapturePoint, FindsOnlyFreeConnectionPoints) {
    TSampleDrawing d;
    TFixedView view(&d.f.document);
    TCADCaptureService service;
    service.SetAperture(10);
    TCapturedElement hit;
    // R's point 0 (95,-20) takes bd already; the line's point (60,-30) takes e.
    EXPECT_FALSE(service.CapturePoint(P(95.5, -20), view, &hit));
    EXPECT_EQ(hit.Kind, ckNothing);
    EXPECT_FALSE(service.CapturePoint(P(60, -30), view, &hit));
    // B's point 1 takes bd, its point 0 takes ab; free after ab lets go.
    d.ab->SetEndElement(nullptr);
    // Once ab's end is cleared, B's point 0 at (50, 20) is free and is caught from half a unit off
    // on each axis.
    ASSERT_TRUE(service.CapturePoint(P(50.5, 20.5), view, &hit));
    EXPECT_EQ(hit.Kind, ckConnectionPoint);
    EXPECT_EQ(hit.Element, d.b);
    EXPECT_EQ(hit.Index, 0);
    EXPECT_EQ(hit.Point.X, 50);

    // A moving symbol's points, its own or its members', must not catch.
    d.b->SetCapture(false);
    EXPECT_FALSE(service.CapturePoint(P(50.5, 20.5), view, &hit));
    d.b->SetCapture(true);
    // Turning capture off for the whole layer hides the point, just as for the element.
    d.f.Layer(0)->SetCapture(false);
    EXPECT_FALSE(service.CapturePoint(P(50.5, 20.5), view, &hit));
}

TEST(CapturePoint, AMemberWhoseGroupDoesNotCaptureIsSkipped) {
    TEditFixture f;
    auto symbol = std::make_unique<TElement>();
    auto member = Plain(RectangleAround(P(0, 0), 5, 5));
    member->GetConnectionPoints().Add(P(5, 0));
    symbol->AddChild(std::move(member));
    TElement* group = f.Put(std::move(symbol));
    TFixedView view(&f.document);
    TCADCaptureService service;
    service.SetAperture(10);
    // The member's point at (5, 0) is found through its group, and only while that group captures.
    EXPECT_TRUE(service.CapturePoint(P(5, 0), view, nullptr));
    group->SetCapture(false);
    EXPECT_FALSE(service.CapturePoint(P(5, 0), view, nullptr));
}

TEST(CapturePoint, ASocketTakesFourConnectors) {
    TSampleDrawing d;
    // Splitting bd at a socket: its two halves and e end on the socket.
    auto& split = static_cast<TAddConnectorSocketCommand&>(
        d.f.Run(std::make_unique<TAddConnectorSocketCommand>(d.f, *d.bd, *d.e, 2, P(82, 0), false)));
    TConnectorSocketElement& socket = split.Socket();
    TFixedView view(&d.f.document);
    TCADCaptureService service;
    service.SetAperture(10);
    const struct {
        int connectors;
        bool free;
    } cases[] = {{3, true}, {4, false}, {5, false}};
    std::vector<TConnectorElement*> more;
    for (const auto& c : cases) {
        // Connectors are only ever added, so the cases must rise; the first case adds none, since
        // the split leaves three on the socket.
        while (socket.GetConnectors().Count() < c.connectors) {
            auto* arriving = d.f.Put(Connector({P(82, 0), P(82, 30)}));
            d.f.Run(std::make_unique<TUpdateConnectorRelationCommand>(d.f, *arriving, &socket, 0, true));
        }
        // The socket's point stays free up to three connectors and is taken from the fourth on.
        EXPECT_EQ(TCADCaptureService::IsFreeConnectionPoint(socket, 0), c.free) << c.connectors;
        TCapturedElement hit;
        // CapturePoint must catch the socket exactly when its point is free.
        EXPECT_EQ(service.CapturePoint(P(82, 0.5), view, &hit) && hit.Element == &socket, c.free) << c.connectors;
    }
    EXPECT_FALSE(TCADCaptureService::IsFreeConnectionPoint(*d.r, 0)) << "any other point takes one";
    // A connector taken out of the drawing takes no point.
    d.f.history.Undo();
    d.f.history.Undo();
    d.f.history.Undo();
    EXPECT_TRUE(TCADCaptureService::IsFreeConnectionPoint(socket, 0));
}

TEST(ViewPortCaptureView, ATurnedViewCatchesAndSnapsAsAnUnturnedOne) {
    TEditFixture f;
    TElement* box = Filled(f, P(0, 0));
    TCADViewPort straight({0, 0, 400, 300}, false, 96);
    TCADViewPort turned({0, 0, 400, 300}, false, 96);
    turned.SetRotation(0.5);
    TCADCaptureService service;
    service.SetAperture(8);
    for (const TCADViewPort* port : {&straight, &turned}) {
        const TViewPortCaptureView view(&f.document, *port);
        // With 2 world units of aperture, the right side at x 10 catches from 11.9 but not from
        // 12.1, whether the view is rotated or not.
        EXPECT_DOUBLE_EQ(service.ApertureToWorld(view), 2) << "8 pixels are 2 mm at display scale 1";
        TCapturedElement hit;
        EXPECT_TRUE(service.CaptureElement(*box, P(11.9, 0), false, &hit, view));
        EXPECT_FALSE(service.CaptureElement(*box, P(12.1, 0), false, &hit, view));
    }
}
