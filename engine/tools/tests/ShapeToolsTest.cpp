// The shape tools: what one figure drawn with real mouse events adds.

#include "DrawingFixture.h"

#include "model/document/AnnounceListener.h"
#include "model/styles/AreaStyle.h"
#include "model/styles/LineStyle.h"
#include "tools/drawing/ArcTool.h"
#include "tools/drawing/CircleTool.h"
#include "tools/drawing/EllipseBy3PointTool.h"
#include "tools/drawing/EllipseTool.h"
#include "tools/drawing/IsocelesTriangleTool.h"
#include "tools/drawing/LineTool.h"
#include "tools/drawing/PolyLineTool.h"
#include "tools/drawing/PolygonTool.h"
#include "tools/drawing/RectangleTool.h"
#include "tools/drawing/SquareTool.h"

#include <functional>

using namespace zor;
using namespace zor::test;

namespace {

using Gesture = std::function<void(GestureDriver&, const std::function<QPoint(double, double)>&)>;

// Coordinates are world units that at turns into window pixels; the press at (-20, -10) and
// release at (20, 10) give each figure its extent.
void Drag(GestureDriver& g, const std::function<QPoint(double, double)>& at) {
    g.Drag(at(-20, -10), at(20, 10));
}

// Three separate points, as the three-point arc and ellipse take.
void ThreeClicks(GestureDriver& g, const std::function<QPoint(double, double)>& at) {
    g.Click(at(-20, 0));
    g.Click(at(0, 20));
    g.Click(at(20, 0));
}

// Two clicks place vertices; the double-click places the last one and ends the figure.
void Vertices(GestureDriver& g, const std::function<QPoint(double, double)>& at) {
    g.Click(at(-20, -10));
    g.Click(at(0, 10));
    g.DoubleClick(at(20, -10));
}

// A press, a move away and back, a release where the press was.
void BackToPress(GestureDriver& g, const std::function<QPoint(double, double)>& at) {
    // All at one point: the move to (25, 20) gives extent only while dragging, and the release
    // brings it back to none.
    g.Move(at(5, 5));
    g.Press(at(5, 5));
    g.Move(at(25, 20));
    g.Move(at(5, 5));
    g.Release(at(5, 5));
}

// The middle move shows the tool another point, but all three clicks land on the same spot.
void ClickThriceInPlace(GestureDriver& g, const std::function<QPoint(double, double)>& at) {
    g.Click(at(5, 5));
    g.Move(at(25, 20));
    g.Click(at(5, 5));
    g.Click(at(5, 5));
}

// The double-click lands on the first vertex, so the figure ends without extent.
void DoubleClickOnFirst(GestureDriver& g, const std::function<QPoint(double, double)>& at) {
    g.Click(at(5, 5));
    g.Move(at(25, 20));
    g.DoubleClick(at(5, 5));
}

// Which style class the added element must carry.
enum class StyleKind {
    Line,
    Area
};

// One parameter: name is both the expected tool name and the test's name, caption the text after
// the add command's prefix, nothing the gesture that must add nothing.
struct ShapeCase {
    std::string name;
    std::function<std::unique_ptr<TCADTool>()> make;
    Gesture draw;
    TGeometryType kind;
    // For the line, circle, arc and vertex tools the first point is the first press or click and
    // the rest are offsets from it, e.g. the line's (40, 20) is (20, 10) minus (-20, -10);
    // rectangles and ellipses hold a centre and two half-axes.
    TCADArrayPoint points;
    StyleKind style;
    std::int32_t fillColor;
    std::string caption;
    Gesture nothing;
};

// Google Test prints a parameter through this overload, so failures show the case's name.
void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

// The arguments are captured by value, so each call of the factory builds a new tool with them,
// e.g. Make<TLineTool>(true) for the case named TArrowLineTool.
template <class T, class... A>
std::function<std::unique_ptr<TCADTool>()> Make(A... args) {
    return [=] { return std::make_unique<T>(args...); };
}

// The square's drag has the wider offset 40, which sets both sides from the press, so its centre
// is (0, 10) and its half-axes 20 long.
std::vector<ShapeCase> ShapeCases() {
    const std::int32_t white = 0xFFFFFF;
    return {
        {"TLineTool",
         Make<TLineTool>(false),
         Drag,
         gtPolyLine,
         {P(-20, -10), P(40, 20)},
         StyleKind::Line,
         0,
         "线段",
         BackToPress},
        {"TArrowLineTool",
         Make<TLineTool>(true),
         Drag,
         gtArrowHead,
         {P(-20, -10), P(40, 20)},
         StyleKind::Line,
         0,
         "线段",
         BackToPress},
        {"TRectangleTool",
         Make<TRectangleTool>(),
         Drag,
         gtRectangle,
         {P(0, 0), P(0, -10), P(-20, 0)},
         StyleKind::Area,
         white,
         "矩形",
         BackToPress},
        // Always square: the wider offset wins and the height follows it.
        {"TSquareTool",
         Make<TSquareTool>(),
         Drag,
         gtRectangle,
         {P(0, 10), P(0, -20), P(-20, 0)},
         StyleKind::Area,
         white,
         "正方形",
         BackToPress},
        {"TCircleTool",
         Make<TCircleTool>(),
         Drag,
         gtCircle,
         {P(-20, -10), P(40, 20)},
         StyleKind::Area,
         white,
         "圆",
         BackToPress},
        {"TEllipseTool",
         Make<TEllipseTool>(),
         Drag,
         gtEllipse,
         {P(0, 0), P(20, 0), P(0, -10)},
         StyleKind::Area,
         0,
         "椭圆",
         BackToPress},
        // Base at the release's height, apex midway at the press's.
        {"TIsocelesTriangleTool",
         Make<TIsocelesTriangleTool>(),
         Drag,
         gtPolygon,
         {P(-20, 10), P(40, 0), P(20, -20)},
         StyleKind::Area,
         white,
         "矩形",
         BackToPress},
        {"TArcTool",
         Make<TArcTool>(),
         ThreeClicks,
         gtArc,
         {P(-20, 0), P(20, 20), P(40, 0)},
         StyleKind::Line,
         0,
         "圆弧",
         ClickThriceInPlace},
        {"TEllipseBy3PointTool",
         Make<TEllipseBy3PointTool>(),
         ThreeClicks,
         gtEllipse,
         {P(-20, 0), P(20, 20), P(40, 0)},
         StyleKind::Area,
         0,
         "椭圆",
         ClickThriceInPlace},
        {"TPolyLineTool",
         Make<TPolyLineTool>(),
         Vertices,
         gtPolyLine,
         {P(-20, -10), P(20, 20), P(40, 0)},
         StyleKind::Line,
         0,
         "折线",
         DoubleClickOnFirst},
        {"TPolygonTool",
         Make<TPolygonTool>(),
         Vertices,
         gtPolygon,
         {P(-20, -10), P(20, 20), P(40, 0)},
         StyleKind::Area,
         white,
         "多边形",
         DoubleClickOnFirst},
    };
}

// Each test runs once per case from ShapeCases().
class ShapeToolTest : public DrawingTest, public testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapeToolTest, AddsOneSelectedElementAndStaysCurrent) {
    const ShapeCase& c = GetParam();
    std::unique_ptr<TCADTool> tool = c.make();
    EXPECT_EQ(tool->GetToolName(), c.name);
    Use(*tool);
    // The lambda maps the gesture's world points to window pixels through the fixture.
    c.draw(gesture, [this](double x, double y) { return At(x, y); });

    ASSERT_EQ(ElementCount(), 1);
    TElement* added = Last();
    EXPECT_EQ(added->GetGeometry()->GeometryType(), c.kind);
    ExpectPoints(Points(added), c.points);
    const TStyle* style = added->GetStyle();
    ASSERT_NE(style, nullptr);
    // Line or area style, every figure has line type 0 and colour 0.
    EXPECT_EQ(style->GetLineProperties().GetLineType(), 0);
    EXPECT_EQ(style->GetLineProperties().GetColor(), 0);
    if (c.style == StyleKind::Line) {
        EXPECT_NE(dynamic_cast<const TLineStyle*>(style), nullptr);
    } else {
        const auto* area = dynamic_cast<const TAreaStyle*>(style);
        ASSERT_NE(area, nullptr);
        // Area figures are unfilled even where a fill colour is set.
        EXPECT_EQ(area->GetAreaProperties().GetFillType(), kNoFill);
        EXPECT_EQ(area->GetAreaProperties().GetColor(), c.fillColor);
    }
    // The add command names what it adds.
    EXPECT_EQ(LastCaption(), "添加" + c.caption);
    // The single add is one history entry.
    EXPECT_EQ(service->History().Count(), 1);
    // The tool stays current and active after adding.
    EXPECT_EQ(server->GetCurrentTool(), tool.get());
    EXPECT_TRUE(tool->IsActive());
    ASSERT_EQ(service->Selection().Count(), 1);
    EXPECT_EQ(service->Selection().GetItem(0), added);
    // No scratch element, such as the rubber band, is left once the figure is added.
    EXPECT_EQ(service->ScratchElementCount(), 0);

    // Ready for the next figure.
    c.draw(gesture, [this](double x, double y) { return At(x + 60, y + 30); });
    // The same gesture shifted by (60, 30) adds a second figure, so the tool was ready again.
    EXPECT_EQ(ElementCount(), 2);
}

TEST_P(ShapeToolTest, AGestureWithoutExtentAddsNothingAndLeavesNoRubberBand) {
    const ShapeCase& c = GetParam();
    std::unique_ptr<TCADTool> tool = c.make();
    Use(*tool);
    // A picture of the window, compared pixel for pixel afterwards so a rubber band left drawn
    // would show.
    const QImage before = Window();
    c.nothing(gesture, [this](double x, double y) { return At(x, y); });

    EXPECT_EQ(ElementCount(), 0);
    // Nothing reached the history either.
    EXPECT_EQ(service->History().Count(), 0);
    EXPECT_EQ(service->ScratchElementCount(), 0);
    EXPECT_TRUE(Window() == before);
}

TEST_P(ShapeToolTest, AHostSwitchingToolsInTheAddNoticeFindsTheFigureDone) {
    const ShapeCase& c = GetParam();
    std::unique_ptr<TCADTool> tool = c.make();
    LoggingTool select(log, "select");
    // The listener runs on the add notice and switches to select from inside it, while the shape
    // tool is still adding.
    TAnnounceListener announced(service->Document().Notices(), [&](TElement&) { server->SetCurrTool(&select); });
    Use(*tool);
    c.draw(gesture, [this](double x, double y) { return At(x, y); });
    EXPECT_EQ(ElementCount(), 1);
    // The switch made in the notice holds: select is current, and the shape tool is inactive with
    // no scratch element left.
    EXPECT_EQ(server->GetCurrentTool(), &select);
    EXPECT_FALSE(tool->IsActive());
    EXPECT_EQ(service->ScratchElementCount(), 0);
    // Cleared so the next add in this test does not switch tools again.
    announced.call = nullptr;
    // Back to the tool, which starts afresh.
    Use(*tool);
    c.draw(gesture, [this](double x, double y) { return At(x + 60, y + 30); });
    // A second figure shows the tool restarted after being switched away during its add.
    EXPECT_EQ(ElementCount(), 2);
}

// Test names come from each case's name, so they must stay valid Google Test identifiers.
INSTANTIATE_TEST_SUITE_P(Tools, ShapeToolTest, testing::ValuesIn(ShapeCases()),
                         [](const testing::TestParamInfo<ShapeCase>& param) { return param.param.name; });

} // namespace
