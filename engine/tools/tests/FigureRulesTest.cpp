// How the click tools and the vertex tools take their presses, and degenerate
// figures.

#include "DrawingFixture.h"

#include "editing/capture/CapturedElement.h"
#include "gdi/RecordingCanvas.h"
#include "model/math/CADMath.h"
#include "tools/drawing/ArcTool.h"
#include "tools/drawing/PolyLineTool.h"
#include "tools/drawing/PolygonTool.h"
#include "tools/drawing/RectangleTool.h"
#include "view/render/CADViewPort.h"

#include <QRegularExpression>

#include <cmath>

using namespace zor;
using namespace zor::test;

namespace {

class FigureRulesTest : public DrawingTest {
protected:
    // True if the host's double-click handler ran at all during the run.
    bool HostSawDoubleClick() const { return std::find(log.begin(), log.end(), "host:MouseDBClick") != log.end(); }
};

TEST_F(FigureRulesTest, VertexToolsEndAtTheLastClickAndKeepTheEndingDoubleClickFromTheHost) {
    struct Case {
        const char* what;
        std::function<void(GestureDriver&)> clicks;
        // An empty list means the tool must add no element.
        TCADArrayPoint polyline; // empty: nothing added
        TCADArrayPoint polygon;
    };
    const auto at = [this](double x, double y) { return At(x, y); };
    const Case cases[] = {
        {"double click on the first vertex",
         [&](GestureDriver& g) {
             g.Click(at(0, 0));
             g.DoubleClick(at(0, 0));
         },
         {},
         {}},
        {"one segment is enough",
         [&](GestureDriver& g) {
             g.Click(at(0, 0));
             g.DoubleClick(at(20, 10));
         },
         {P(0, 0), P(20, 10)},
         {P(0, 0), P(20, 10)}},
        {"the double click adds no vertex of its own",
         [&](GestureDriver& g) {
             g.Click(at(0, 0));
             g.Click(at(20, 0));
             g.DoubleClick(at(20, 10));
         },
         {P(0, 0), P(20, 0), P(20, 10)},
         {P(0, 0), P(20, 0), P(20, 10)}},
        {"closing on the first vertex does not repeat it",
         [&](GestureDriver& g) {
             g.Click(at(0, 0));
             g.Click(at(20, 0));
             g.Click(at(20, 10));
             g.DoubleClick(at(0, 0));
         },
         {P(0, 0), P(20, 0), P(20, 10)},
         {P(0, 0), P(20, 0), P(20, 10)}},
        {"a second press without a move between runs to that press",
         [&](GestureDriver& g) {
             g.Click(at(0, 0));
             g.Move(at(10, 10));
             g.Press(at(20, 0));
             g.Release(at(20, 0));
             g.DoubleClick(at(20, 0));
         },
         {P(0, 0), P(20, 0)},
         {P(0, 0), P(20, 0)}},
    };
    TPolyLineTool polyline;
    TPolygonTool polygon;
    for (const Case& c : cases) {
        for (TCADTool* tool : {static_cast<TCADTool*>(&polyline), static_cast<TCADTool*>(&polygon)}) {
            Restart();
            log.clear();
            Use(*tool);
            c.clicks(gesture);
            const TCADArrayPoint& expected = tool == &polyline ? c.polyline : c.polygon;
            const std::string where = c.what + std::string(" with ") + tool->GetToolName();
            // For both tools, the ending double click never reaches the host, the scratch preview
            // is gone, and the tool does not report handling double clicks.
            EXPECT_FALSE(HostSawDoubleClick()) << where;
            EXPECT_EQ(service->ScratchElementCount(), 0) << where;
            EXPECT_FALSE(tool->HandlesDblClick()) << where;
            if (expected.empty()) {
                EXPECT_EQ(ElementCount(), 0) << where;
                continue;
            }
            ASSERT_EQ(ElementCount(), 1) << where;
            // The stored points are relative, so they are made absolute before comparing.
            TCADArrayPoint absolute = Points(Last());
            PointsToAbsolute(absolute);
            ExpectPoints(absolute, expected, 1e-9);
        }
    }
}

TEST_F(FigureRulesTest, LeavingAVertexToolTakesItsSegmentsOffTheView) {
    TPolyLineTool polyline;
    TPolygonTool polygon;
    TRectangleTool other;
    for (TCADTool* tool : {static_cast<TCADTool*>(&polyline), static_cast<TCADTool*>(&polygon)}) {
        Use(*tool);
        // Taken before any click; after leaving the tool and returning to it, the window must be
        // identical, with no leftover segments.
        const QImage before = Window();
        gesture.Click(At(0, 0));
        gesture.Click(At(20, 0));
        gesture.Move(At(20, 20));
        // Two clicks and a move leave exactly one scratch element, the preview.
        ASSERT_EQ(service->ScratchElementCount(), 1) << tool->GetToolName();
        Use(other);
        EXPECT_EQ(service->ScratchElementCount(), 0) << tool->GetToolName();
        EXPECT_EQ(ElementCount(), 0) << tool->GetToolName();
        Use(*tool);
        EXPECT_TRUE(Window() == before) << tool->GetToolName();
    }
}

TEST_F(FigureRulesTest, ArcTakesEachNewPressOnceAndStoresItsPointsFromTheFirst) {
    TArcTool arc;
    Use(arc);
    gesture.Click(At(-20, 0));
    // A second press at the same point counts once.
    gesture.Click(At(-20, 0));
    EXPECT_EQ(arc.PressCount(), 1);
    gesture.Click(At(0, 20));
    // A move alone adds no press.
    gesture.Move(At(10, 10));
    EXPECT_EQ(arc.PressCount(), 2);
    EXPECT_EQ(ElementCount(), 0);
    gesture.Click(At(20, 0));
    ASSERT_EQ(ElementCount(), 1);
    // The first point is stored as pressed and the rest relative to it: (0,20) minus (-20,0) is
    // (20,20), and (20,0) minus (-20,0) is (40,0).
    ExpectPoints(Points(Last()), {P(-20, 0), P(20, 20), P(40, 0)});
    // Finishing the arc resets the press count.
    EXPECT_EQ(arc.PressCount(), 0);
}

TEST_F(FigureRulesTest, DegenerateFiguresAreAddedAndPaintSnapAndCaptureWithoutNaN) {
    TRectangleTool rectangle;
    Use(rectangle);
    // A rectangle of zero height from (-20,0) to (20,0).
    gesture.Drag(At(-20, 0), At(20, 0));
    TArcTool arc;
    Use(arc);
    // Three collinear presses on y=-5 give a degenerate arc.
    gesture.Click(At(-20, -5));
    gesture.Click(At(0, -5));
    gesture.Click(At(20, -5));
    ASSERT_EQ(ElementCount(), 2);

    for (TElement* element : document.GetElements().Items()) {
        // Each bounding rectangle must have only finite sides.
        const TCADRect r = element->GetRect();
        for (const double v : {r.Left, r.Top, r.Right, r.Bottom})
            EXPECT_TRUE(std::isfinite(v));
    }

    // Painted within the figures' pixels: a NaN would come out as some far
    // corner of the device.
    gdi::RecordingCanvas canvas;
    view.PaintElements(canvas, view.GetViewPort(), document.GetElements());
    // Captures each parenthesised, comma-separated integer list in a recorded call.
    const QRegularExpression numbers(R"(\(([-0-9,]+)\))");
    // The allowed pixel box spans world x from -21 to 21 and y from -6 to 1, widened by two pixels
    // in the checks below.
    const QPoint low = At(-21, 1);
    const QPoint high = At(21, -6);
    int drawn = 0;
    for (const std::string& call : canvas.Calls()) {
        const QString line = QString::fromStdString(call);
        if (line.startsWith("ViewportOrigin") || line.startsWith("MoveTo"))
            continue;
        for (const QRegularExpressionMatch& m : numbers.globalMatch(line)) {
            const QStringList values = m.captured(1).split(',');
            for (int i = 0; i < values.size(); ++i) {
                const int v = values[i].toInt();
                // The numbers alternate x and y.
                const bool isX = i % 2 == 0;
                EXPECT_GE(v, (isX ? low.x() : low.y()) - 2) << call;
                EXPECT_LE(v, (isX ? high.x() : high.y()) + 2) << call;
            }
            ++drawn;
        }
    }
    // At least one list of coordinates was checked, so an empty recording cannot pass.
    EXPECT_GT(drawn, 0);

    // Snapping near them, and capturing them with a band or at their
    // outline and vertices, give finite points.
    TRectangleTool probe;
    Use(probe);
    // Points near the rectangle and the arc, and on their ends; each move updates the point the
    // host sees.
    for (const QPoint at : {At(0, 0.5), At(0, -5.5), At(-20, 0), At(20, -5)}) {
        gesture.Move(at);
        EXPECT_TRUE(std::isfinite(seen.x) && std::isfinite(seen.y));
    }
    TRectangleGeometry band;
    band.SetPointArray({P(0, -2.5), P(0, 5), P(-25, 0)});
    TCapturedElement record;
    std::vector<TElement*> hits;
    // Collect-all makes the band report both figures.
    service->GetCaptureService().SetCollectAll(true);
    service->GetCaptureService().CaptureElements(&band, service->GetCaptureView(), &record, hits);
    EXPECT_EQ(hits.size(), 2u);
    // The rectangle's middle and right end, then the arc's middle and left end.
    const std::pair<TElement*, TCADPoint> parts[] = {{document.GetElements().GetItem(0), P(0, 0)},
                                                     {document.GetElements().GetItem(0), P(20, 0)},
                                                     {document.GetElements().GetItem(1), P(0, -5)},
                                                     {document.GetElements().GetItem(1), P(-20, -5)}};
    for (const auto& [element, on] : parts) {
        TCapturedElement part;
        const bool hit =
            service->GetCaptureService().CaptureElement(*element, on, false, &part, service->GetCaptureView());
        EXPECT_TRUE(hit) << on.X << "," << on.Y;
        // Both the captured point and its anchor must be finite.
        EXPECT_TRUE(std::isfinite(part.Point.X) && std::isfinite(part.Point.Y));
        EXPECT_TRUE(std::isfinite(part.Anchor.X) && std::isfinite(part.Anchor.Y));
    }
}

} // namespace
