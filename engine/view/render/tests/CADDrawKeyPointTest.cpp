// Grips: where each geometry kind gets them and how large they come out,
// read from a recording canvas.

#include "view/render/CADDrawKeyPoint.h"

#include "support/PainterFixture.h"
#include "support/RecordedCalls.h"

#include "gdi/RecordingCanvas.h"
#include "model/geometry/ImageGeometry.h"
#include "model/math/CADGeometryFunction.h"
#include "view/render/CADDrawGeometry.h"
#include "view/render/CADViewPort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

using namespace zor;
using namespace zor::test;

namespace {

// The grip template as the editing service sets it: a square of half-side w
// around point 0.
std::unique_ptr<TElement> GripTemplate(double w) {
    // The later points are given relative to the first. Sized with PixelsToWorld(3), which is 0.75
    // millimetres at scale 1, the drawn square spans 6 pixels on each side.
    return Element(Shape<TRectangleGeometry>({{0, 0, 0}, {0, w, 0}, {-w, 0, 0}}), nullptr);
}

struct GripBox {
    int left, top, right, bottom;
    // Integer division truncates, but each grip in these tests is 6 pixels wide, so its centre is
    // exact.
    int CenterX() const { return (left + right) / 2; }
    int CenterY() const { return (top + bottom) / 2; }
};

// The bounds of every polygon drawn, one per grip.
std::vector<GripBox> Grips(const std::vector<std::string>& calls) {
    std::vector<GripBox> boxes;
    for (const std::string& call : StartingWith(calls, "Polygon")) {
        // The inverted sentinel box lets the first parsed point set all four sides.
        GripBox box{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
        // Skips the 7 letters of "Polygon" so that parsing starts at the first "(x,y)" pair.
        const char* p = call.c_str() + 7;
        int x = 0, y = 0, used = 0;
        // %n stores how many characters the pattern consumed, so p steps past each pair; the loop
        // ends at the first text that is not a pair.
        while (std::sscanf(p, " (%d,%d)%n", &x, &y, &used) == 2) {
            box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y)};
            p += used;
        }
        boxes.push_back(box);
    }
    return boxes;
}

// World (0, 0) at device (200, 150), 4 pixels per millimetre at scale 1.
struct Grip {
    explicit Grip(double rotation = 0) {
        viewPort.SetRotation(rotation);
        viewPort.SetCenter(MakeCADPoint(0, 0));
    }

    std::vector<GripBox> Draw(TGeometry& geometry, std::uint8_t mode = dmNormal) {
        // Clearing first makes the result hold only this call's grips, even when one Grip draws
        // several times.
        canvas.ClearCalls();
        const auto element = Element(geometry.Clone(), nullptr);
        // The template is sized in the current view, so it follows the scale and rotation set on
        // viewPort.
        const auto mark = GripTemplate(viewPort.PixelsToWorld(3));
        painter.DrawKeyPoints(*element, *mark, canvas, mode);
        return Grips(canvas.Calls());
    }

    // Without device resolution the port uses 4 pixels per millimetre, so the pixels per inch of 0
    // does not matter.
    TCADViewPort viewPort{gdi::Rect{0, 0, 400, 300}, false, 0};
    gdi::RecordingCanvas canvas{gdi::DeviceCaps::Screen(400, 300)};
    // The painter starts without a canvas; DrawKeyPoints is handed one each time it is called.
    TDrawKeyPoint painter{nullptr, viewPort, dmNormal};
};

// Holds an open polyline and a circle, yet the table expects 8 grips: the collection gets extent
// grips rather than the grips of its members.
std::unique_ptr<TGeometry> Collection() {
    auto collection = std::make_unique<TGeometries>();
    std::unique_ptr<TGeometry> a = Shape<TPolyLineGeometry>({{0, 0, 0}, {10, 0, 0}});
    std::unique_ptr<TGeometry> b = Shape<TCircleGeometry>({{30, 5, 0}, {5, 0, 0}});
    collection->Add(a);
    collection->Add(b);
    return collection;
}

// The wrapper adds no grips of its own; the table expects 3 for a three-point polyline inside it.
std::unique_ptr<TGeometry> Styled(std::unique_ptr<TGeometry> inner) {
    auto styled = std::make_unique<TStyleGeometry>();
    styled->SetGeometry(std::move(inner));
    styled->SetStyle(LineStyle(0xFF));
    return styled;
}

// Grips for this arc are expected at each point of its flattened polyline, not at these five
// points.
const TCADArrayPoint kEllipticArc = {{0, 0, 0}, {20, 0, 0}, {0, 10, 0}, {20, 0, 0}, {0, -10, 0}};

TEST(DrawKeyPoint, GripsPerGeometryKind) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<TGeometry>()> make;
        // A vertex shape gets one grip per point, an arc gets 3, and each area, framed or grouped
        // shape gets 8 extent grips. Points and empty shapes get none.
        std::size_t grips;
    } cases[] = {
        {"point",
         [] {
             return Shape<TPointGeometry>({{1, 2, 0}});
         },
         0},
        {"polyline of five points",
         [] {
             return Shape<TPolyLineGeometry>({{0, 0, 0}, {5, 0, 0}, {5, 5, 0}, {0, 5, 0}, {-5, 0, 0}});
         },
         5},
        {"arc",
         [] {
             return Shape<TArcGeometry>({{0, 0, 0}, {10, 10, 0}, {20, 0, 0}});
         },
         3},
        {"rectangle", [] { return Frame<TRectangleGeometry>(0, 0, 20, 10); }, 8},
        {"text", [] { return Text("grips"); }, 8},
        {"picture", [] { return Frame<TImageGeometry>(5, 5, 10, 10); }, 8},
        {"polygon",
         [] {
             return Shape<TPolygonGeometry>({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
         },
         8},
        {"circle",
         [] {
             return Shape<TCircleGeometry>({{0, 0, 0}, {10, 0, 0}});
         },
         8},
        {"ellipse",
         [] {
             return Shape<TEllipseGeometry>({{0, 0, 0}, {20, 0, 0}, {0, 10, 0}});
         },
         8},
        {"collection", [] { return Collection(); }, 8},
        {"arrow head",
         [] {
             return Shape<TArrowHeadGeometry>({{0, 0, 0}, {20, 0, 0}});
         },
         2},
        {"style geometry",
         [] {
             return Styled(Shape<TPolyLineGeometry>({{0, 0, 0}, {5, 0, 0}, {5, 5, 0}}));
         },
         3},
        {"elliptic arc", [] { return Shape<TEllipticArcGeometry>(kEllipticArc); },
         EllipticArcToPolyLine(kEllipticArc, 80).size()},
        {"empty polygon", [] { return std::make_unique<TPolygonGeometry>(); }, 0},
        {"empty collection", [] { return std::make_unique<TGeometries>(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh Grip per case means no canvas calls or view changes carry over from the previous
        // case.
        Grip grip;
        const auto geometry = c.make();
        EXPECT_EQ(grip.Draw(*geometry).size(), c.grips);
    }
    // More than 40 flattened points shows the elliptic arc case really counts the flattened points
    // rather than a handful of control grips.
    EXPECT_GT(EllipticArcToPolyLine(kEllipticArc, 80).size(), 40u);
}

TEST(DrawKeyPoint, ExtentGripsInDrawingOrder) {
    // Extent x -10 .. 30, y 0 .. 10: corners from bottom-left clockwise, then
    // the midpoints of the left, top, right and bottom edges.
    Grip grip;
    const auto rectangle = Shape<TRectangleGeometry>({{10, 5, 0}, {0, 5, 0}, {-20, 0, 0}});
    const std::vector<GripBox> grips = grip.Draw(*rectangle);
    const int expected[8][2] = {{-10, 0}, {-10, 10}, {30, 10}, {30, 0}, {-10, 5}, {10, 10}, {30, 5}, {10, 0}};
    ASSERT_EQ(grips.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        // Device X is 200 + 4x and device Y is 150 - 4y, so the corner (-10, 0) has its grip
        // centred on (160, 150).
        EXPECT_EQ(grips[i].CenterX(), 200 + 4 * expected[i][0]) << i;
        EXPECT_EQ(grips[i].CenterY(), 150 - 4 * expected[i][1]) << i;
    }
}

TEST(DrawKeyPoint, GripsKeepTheirPixelSizeAtEveryScaleAndRotation) {
    struct Case {
        double scale, rotation;
    } cases[] = {{1, 0}, {1, std::numbers::pi / 2}, {0.3, 0}, {7, std::numbers::pi / 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.scale) + " turned " + std::to_string(c.rotation));
        Grip grip(c.rotation);
        grip.viewPort.SetDisplayScale(c.scale);
        const auto line = Shape<TPolyLineGeometry>({{0, 0, 0}, {10, 0, 0}, {0, 8, 0}});
        const std::vector<GripBox> grips = grip.Draw(*line);
        const TCADPoint points[] = {{0, 0, 0}, {10, 0, 0}, {0, 8, 0}}; // later points relative to the first
        ASSERT_EQ(grips.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            const TPoint at = grip.viewPort.WorldToWindow(points[i]);
            // Width and height stay 6 pixels at scales 0.3 and 7 and at a quarter turn, since the
            // template is rebuilt from pixels on each draw.
            EXPECT_EQ(grips[i].right - grips[i].left, 6) << i;
            EXPECT_EQ(grips[i].bottom - grips[i].top, 6) << i;
            EXPECT_EQ(grips[i].CenterX(), at.X) << i;
            EXPECT_EQ(grips[i].CenterY(), at.Y) << i;
        }
    }
}

TEST(DrawKeyPoint, DrawsInTheModeWithACopyAndKeepsNothing) {
    Grip grip;
    const auto mark = GripTemplate(2);
    const auto element = Element(Shape<TPolyLineGeometry>({{5, 5, 0}, {1, 1, 0}}), nullptr);
    grip.painter.DrawKeyPoints(*element, *mark, grip.canvas, dmRubberBand);
    EXPECT_EQ(Grips(grip.canvas.Calls()).size(), 2u);
    // The xor raster mode shows the rubber-band mode reached the canvas.
    EXPECT_FALSE(StartingWith(grip.canvas.Calls(), "RasterMode xor").empty());

    // The caller's template is untouched; canvas, painter and copy are let go.
    const auto* shape = static_cast<TSimpleGeometry*>(mark->GetGeometry());
    // The mark's first point is still at the origin, so the grips were placed by moving a copy,
    // not the caller's template.
    EXPECT_EQ(shape->GetFirstPoint().X, 0);
    EXPECT_EQ(shape->GetFirstPoint().Y, 0);
    EXPECT_EQ(grip.painter.GetCanvas(), nullptr);
    EXPECT_EQ(grip.painter.GetPainter(), nullptr);
    EXPECT_EQ(grip.painter.GetMark(), nullptr);
    // Only the mode outlives the call; canvas, inner painter and mark are all cleared.
    EXPECT_EQ(grip.painter.GetMode(), dmRubberBand);

    // An element without geometry, or a mark that cannot be moved, draws nothing.
    grip.canvas.ClearCalls();
    TElement bare;
    grip.painter.DrawKeyPoints(bare, *mark, grip.canvas, dmNormal);
    const auto collectionMark = Element(Collection(), nullptr);
    grip.painter.DrawKeyPoints(*element, *collectionMark, grip.canvas, dmNormal);
    EXPECT_TRUE(StartingWith(grip.canvas.Calls(), "Polygon").empty());
    EXPECT_TRUE(StartingWith(grip.canvas.Calls(), "Polyline").empty());
}

TEST(DrawKeyPoint, PainterFollowsCanvasAndMode) {
    TCADViewPort viewPort{gdi::Rect{0, 0, 400, 300}, false, 0};
    gdi::RecordingCanvas canvas;
    TDrawKeyPoint painter(nullptr, viewPort, dmNormal);
    // No inner painter exists until a canvas is set; it then reports the canvas and mode given to
    // the outer painter.
    EXPECT_EQ(painter.GetPainter(), nullptr);
    painter.SetCanvas(&canvas);
    painter.SetMode(dmErase);
    ASSERT_NE(painter.GetPainter(), nullptr);
    EXPECT_EQ(&painter.GetPainter()->GetCanvas(), &canvas);
    EXPECT_EQ(painter.GetPainter()->GetMode(), dmErase);

    // SetMark takes ownership of the template. Visiting the line directly then draws one grip per
    // point without going through DrawKeyPoints.
    painter.SetMark(GripTemplate(1));
    auto line = Shape<TPolyLineGeometry>({{0, 0, 0}, {1, 1, 0}});
    line->Accept(painter);
    EXPECT_EQ(Grips(canvas.Calls()).size(), 2u);
}

} // namespace
