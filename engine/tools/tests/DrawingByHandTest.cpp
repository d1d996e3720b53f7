// A small circuit drawn only through the tools, as a user draws it: a valve
// body with an arrow and its name, a second symbol, connection points on both
// and a connector between them. With ZOR_SHOT_DIR set, the window is saved
// there as tools_drawing.png.

#include "support/GestureDriver.h"
#include "ToolFixture.h"

#include "editing/commands/AddConnectionPointCommand.h"
#include "model/connectors/ConnectorElement.h"
#include "model/geometry/CADGeometries.h"
#include "tools/connectors/ConnectionPointTool.h"
#include "tools/connectors/ConnectorLineTool.h"
#include "tools/drawing/CircleTool.h"
#include "tools/drawing/LineTool.h"
#include "tools/drawing/RectangleTool.h"
#include "tools/drawing/TextTool.h"
#include "tools/select/SelectTool.h"

#include <QDir>

using namespace zor;
using namespace zor::test;

namespace {

TEST_F(ToolTest, ACircuitDrawnOnlyThroughTheTools) {
    GestureDriver drive(view);
    TSelectTool select;
    TRectangleTool rectangle;
    TLineTool arrow(true);
    TTextTool text;
    TCircleTool circle;
    TConnectionPointTool points;
    TConnectorLineTool connector;
    const auto use = [&](TCADTool& tool) { server->SetCurrTool(&tool); };
    const auto last = [&] { return document.GetElements().Items().back(); };

    use(rectangle);
    drive.Drag(drive.At(-40, 10), drive.At(-20, -10));
    TElement* body = last();
    use(arrow);
    drive.Drag(drive.At(-36, -6), drive.At(-24, 6));
    use(text);
    drive.Drag(drive.At(-40, 24), drive.At(-20, 14));
    drive.Type("V1");
    use(circle);
    drive.Drag(drive.At(30, 0), drive.At(38, 0));
    TElement* ring = last();
    ASSERT_EQ(document.GetElements().Count(), 4) << "rectangle, arrow, text, circle";
    EXPECT_EQ(dynamic_cast<const TTextGeometry&>(*document.GetElements().Items()[2]->GetGeometry()).GetText(), "V1");

    // A point on the body's right edge and one on the circle's left.
    use(select);
    drive.Click(drive.At(-40, 0));
    ASSERT_EQ(service->Selection().Count(), 1);
    ASSERT_EQ(service->Selection().GetItem(0), body);
    use(points);
    drive.Click(drive.At(-20, 0) + QPoint(3, 0));
    use(select);
    drive.Click(drive.At(22, 0));
    ASSERT_EQ(service->Selection().GetItem(0), ring);
    use(points);
    drive.Click(drive.At(22, 0) - QPoint(3, 0));
    ASSERT_EQ(body->GetConnectionPoints().GetCount(), 1);
    ASSERT_EQ(ring->GetConnectionPoints().GetCount(), 1);

    use(connector);
    const TCADPoint from = WorldConnectionPoint(*body, 0);
    const TCADPoint to = WorldConnectionPoint(*ring, 0);
    drive.Drag(drive.At(from.X, from.Y), drive.At(to.X, to.Y));
    const auto* wire = dynamic_cast<const TConnectorElement*>(last());
    ASSERT_NE(wire, nullptr);
    EXPECT_EQ(wire->GetBeginElement(), body);
    EXPECT_EQ(wire->GetEndElement(), ring);
    EXPECT_EQ(service->History().Count(), 7) << "four figures, two points and the connector";

    use(select);
    service->Selection().Clear();
    view.Refresh(true);
    view.PaintNow();
    const QString dir = qEnvironmentVariable("ZOR_SHOT_DIR");
    if (!dir.isEmpty()) {
        EXPECT_TRUE(view.grab().save(QDir(dir).filePath("tools_drawing.png")));
    }
}

} // namespace
