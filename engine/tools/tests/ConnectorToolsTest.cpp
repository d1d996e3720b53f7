// The connection point, connector line and create connector tools, driven by
// real mouse events.

#include "support/GestureDriver.h"
#include "ToolFixture.h"

#include "editing/commands/AddConnectionPointCommand.h"
#include "editing/snap/SnapedRecord.h"
#include "model/connectors/ConnectorSocketElement.h"
#include "tools/connectors/ConnectionPointTool.h"
#include "tools/connectors/ConnectorLineTool.h"
#include "tools/connectors/CreateConnectorTool.h"

using namespace zor;
using namespace zor::test;

namespace {

// Reads the connector's path as absolute points through GetConnectorPath. The cast is to a
// reference, so a non-connector element throws std::bad_cast; callers pass only connectors or the
// tool's connector preview.
TCADArrayPoint AbsolutePath(const TElement& connector) {
    return GetConnectorPath(dynamic_cast<const TConnectorElement&>(connector));
}

// Adds a gesture driver on the fixture's view, plus helpers that map pixels back to world points,
// compare drawing records across an undo, and find the newest connector.
class ConnectorToolsTest : public ToolTest {
protected:
    // The world point under the pixel nearest to it: what a click there gives.
    TCADPoint Under(double x, double y) const {
        // A click lands on a whole pixel, so mapping that pixel back gives the exact world point a
        // tool receives, not the requested coordinates.
        const QPoint at = drive.At(x, y);
        return view.WindowToWorld(at.x(), at.y());
    }

    // The drawing's record, but for the next free ID, which an undone add
    // leaves where it was: a redo brings the same IDs back.
    std::vector<std::uint8_t> Record() const {
        // Bytes() is copied before its next-ID field is blanked, so the fixture's own record is
        // left unchanged.
        std::vector<std::uint8_t> bytes = Bytes();
        constexpr std::size_t kNextID = 20; // after the GUID and the version
        // Zeroes the four bytes at offset 20, so a record taken before an add equals one taken
        // after its undo even though the ID counter stays advanced. This assumes the record is at
        // least 24 bytes long.
        std::fill_n(bytes.begin() + kNextID, 4, 0);
        return bytes;
    }

    TConnectorElement* LastConnector() const {
        // Walks the list from the back, so the most recently added connector is returned; nullptr
        // means the drawing has none.
        const auto& items = document.GetElements().Items();
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            if (auto* connector = dynamic_cast<TConnectorElement*>(*it))
                return connector;
        return nullptr;
    }

    // Built from the base fixture's view, which is already constructed because base members come
    // before derived ones.
    GestureDriver drive{view};
};

TEST_F(ConnectorToolsTest, AClickBesideTheSelectedElementAddsAPointOnItsOutline) {
    // Outline snapping alone: no grid or ruler step moves the click first.
    service->GetSnapService().SetMode(smGeometry);
    TElement* box = Put(Box(-10, -5, 10, 5));
    Select({box});
    TConnectionPointTool tool;
    server->SetCurrTool(&tool);
    // Activation installs the tool's cursor; its hot spot is pixel (7,4) of the cursor image.
    EXPECT_EQ(view.cursor().hotSpot(), QPoint(7, 4));
    // Three pixels right of the box's right edge at (10,2): the click misses the outline, so the
    // point can only reach X=10 through outline snapping.
    const QPoint beside = drive.At(10, 2) + QPoint(3, 0);
    drive.Click(beside);
    ASSERT_EQ(box->GetConnectionPoints().GetCount(), 1);
    const TCADPoint added = WorldConnectionPoint(*box, 0);
    // X must sit exactly on the edge, while Y may be up to one unit off because world Y=2 went
    // through pixel rounding.
    EXPECT_NEAR(added.X, 10, 1e-9);
    EXPECT_NEAR(added.Y, 2, 1);
    EXPECT_EQ(tool.GetPointIndex(), 0);
    // Adding the point is one undoable command, and undoing it leaves the box with no points.
    ASSERT_EQ(service->History().Count(), 1);
    service->History().Undo();
    EXPECT_EQ(box->GetConnectionPoints().GetCount(), 0);
}

TEST_F(ConnectorToolsTest, AClickPicksAFreePointAndARightClickSelectsTheElement) {
    TElement* a = Put(Symbol(P(0, 0), "A"));
    TConnectionPointTool tool;
    server->SetCurrTool(&tool);
    // Symbol "A" at the origin has a free point at (10,0). A click there selects the owning
    // element and makes index 1 the selected point, all without recording a command.
    drive.Click(drive.At(10, 0));
    ASSERT_EQ(service->Selection().Count(), 1);
    EXPECT_EQ(service->Selection().GetItem(0), a);
    EXPECT_EQ(service->Selection().GetSelectedConnectionPoint(), 1);
    EXPECT_TRUE(service->HasMark(tool.GetSelectedMark()));
    EXPECT_EQ(service->History().Count(), 0);

    service->Selection().Clear();
    // The selection is cleared first, so only this right click inside the symbol can have selected
    // it.
    drive.Click(drive.At(0, 5), Qt::RightButton);
    ASSERT_EQ(service->Selection().Count(), 1);
    EXPECT_EQ(service->Selection().GetItem(0), a);
    // Leaving the tool must remove every mark it placed, including the selected-point mark.
    server->SetCurrTool(nullptr);
    EXPECT_EQ(service->MarkCount(), 0);

    // A host that switches tools when the selection changes finds no mark left behind.
    service->Selection().Clear();
    server->SetCurrTool(&tool);
    // The handler switches the tool off during the click's own selection change, so the tool is
    // deactivated while its event is still running.
    service->Selection().OnChange = [this](TSelectedObjects&) { server->SetCurrTool(nullptr); };
    drive.Click(drive.At(10, 0));
    // Reset before the test ends so the lambda, which captures this, cannot run again.
    service->Selection().OnChange = nullptr;
    EXPECT_EQ(server->GetCurrentTool(), nullptr);
    EXPECT_EQ(service->MarkCount(), 0);
}

// The pressed point moves by the drag, whichever element is selected first
// and whatever free point the pointer passes on the way.
TEST_F(ConnectorToolsTest, ADragMovesThePressedPointAsOneUndoStep) {
    // Snapping is off, so the moved point follows the drag's world distance exactly.
    service->GetSnapService().SetMode(0);
    TElement* a = Put(Symbol(P(0, 0), "A"));
    TElement* b = Put(Symbol(P(40, 0), "B"));
    Select({b});
    // Taken before the drag, so the undo can be checked byte for byte; moving a point adds no
    // element, so the plain record is enough.
    const auto before = Bytes();
    TConnectionPointTool tool;
    server->SetCurrTool(&tool);
    const QPoint from = drive.At(10, 0);
    const QPoint to = drive.At(20, 15);
    drive.Move(from);
    drive.Press(from);
    // Passes over b's point at (30,0) mid-drag; that point must neither be picked up nor moved.
    drive.Move(drive.At(30, 0));
    drive.Move(to);
    drive.Release(to);
    const TCADPoint start = view.WindowToWorld(from.x(), from.y());
    const TCADPoint end = view.WindowToWorld(to.x(), to.y());
    // a's point 1 starts at (10,0) and moves by the world distance between the press and release
    // pixels. If those pixels map to exactly (10,0) and (20,15), the point ends at (20,15).
    ExpectPointNear(WorldConnectionPoint(*a, 1), P(10 + end.X - start.X, end.Y - start.Y), "", 1e-9);
    // b was selected first, yet both its points stay where the symbol at (40,0) put them.
    ExpectPointNear(WorldConnectionPoint(*b, 0), P(30, 0));
    ExpectPointNear(WorldConnectionPoint(*b, 1), P(50, 0));
    ASSERT_EQ(service->History().Count(), 1);
    service->History().Undo();
    EXPECT_EQ(Bytes(), before);
}

TEST_F(ConnectorToolsTest, ADragOfAPointThatWentMeanwhileChangesNothing) {
    service->GetSnapService().SetMode(0);
    TElement* box = Put(Box(-10, -5, 10, 5));
    Select({box});
    // Recorded as a command, which the Undo during the drag takes back.
    service->AddConnectionPoint(*box, P(10, 0));
    TConnectionPointTool tool;
    server->SetCurrTool(&tool);
    const QPoint from = drive.At(10, 0);
    drive.Move(from);
    drive.Press(from);
    // A host's handler takes the point away between press and release.
    service->History().Undo();
    ASSERT_EQ(box->GetConnectionPoints().GetCount(), 0);
    // The drag goes on as though the point still existed; the release must neither re-add nor move
    // anything.
    drive.Move(drive.At(20, 10));
    drive.Release(drive.At(20, 10));
    EXPECT_EQ(box->GetConnectionPoints().GetCount(), 0);
    // An index of -1 means no command is current: the release recorded nothing after the undo.
    EXPECT_EQ(service->History().CurrentIndex(), -1);
}

TEST_F(ConnectorToolsTest, AConnectorRunsFromAFreePointToAnotherAsShown) {
    TElement* a = Put(Symbol(P(0, 0), "A"));
    TElement* b = Put(Symbol(P(60, 20), "B"));
    TConnectorLineTool tool;
    server->SetCurrTool(&tool);
    // Record() ignores the next-ID field, so the undo at the end can be compared with this.
    const auto before = Record();

    // From empty space: a preview only.
    drive.Drag(drive.At(20, -20), drive.At(50, 20));
    EXPECT_EQ(service->History().Count(), 0);
    EXPECT_EQ(tool.ShownPreview(), nullptr);

    const QPoint from = drive.At(10, 0);
    const QPoint to = drive.At(50, 20);
    drive.Move(from);
    drive.Press(from);
    // A move off the straight line before the final one; the committed path must still equal the
    // last preview shown.
    drive.Move(from + QPoint(20, -20));
    drive.Move(to);
    ASSERT_NE(tool.ShownPreview(), nullptr);
    // Captured before the release, which clears the preview.
    const TCADArrayPoint shown = AbsolutePath(*tool.ShownPreview());
    drive.Release(to);
    EXPECT_EQ(tool.ShownPreview(), nullptr);
    EXPECT_FALSE(tool.IsDrawing());

    ASSERT_EQ(service->History().Count(), 1);
    EXPECT_EQ(service->History().Command(0).GetCaption(), "连接线");
    TConnectorElement* c = LastConnector();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetBeginElement(), a);
    // a's free point at (10,0) has index 1, and b's point at (50,20) has index 0.
    EXPECT_EQ(c->GetBeginIndex(), 1);
    EXPECT_EQ(c->GetEndElement(), b);
    EXPECT_EQ(c->GetEndIndex(), 0);
    const TCADArrayPoint path = AbsolutePath(*c);
    ExpectPointNear(path.front(), P(10, 0), "begin", 1e-9);
    ExpectPointNear(path.back(), P(50, 20), "end", 1e-9);
    EXPECT_TRUE(IsOrthogonal(path));
    ExpectPoints(path, shown, 1e-9);
    // The new connector gets line type 0 in its style.
    EXPECT_EQ(c->GetStyle()->GetLineProperties().GetLineType(), 0);

    service->History().Undo();
    EXPECT_EQ(Record(), before);
}

TEST_F(ConnectorToolsTest, AConnectorOntoASegmentAddsASocketAndSplitsItInOneStep) {
    TElement* a = Put(Symbol(P(0, 0), "A"));
    TConnectorElement* target = Put(Connector({P(30, -20), P(30, 40)}));
    TConnectorLineTool tool;
    server->SetCurrTool(&tool);
    // Taken after the target was added, so the undo must also bring back a target that was split
    // and removed.
    const auto before = Record();
    const int count = document.GetElements().Count();

    const QPoint from = drive.At(10, 0);
    // (30,10) lies on the target's vertical segment from (30,-20) to (30,40), away from both of
    // its ends.
    const QPoint to = drive.At(30, 10);
    drive.Move(from);
    drive.Press(from);
    drive.Move(from + QPoint(5, 5));
    drive.Move(to);
    ASSERT_NE(tool.ShownPreview(), nullptr);
    const TCADArrayPoint shown = AbsolutePath(*tool.ShownPreview());
    drive.Release(to);

    ASSERT_EQ(service->History().Count(), 1);
    EXPECT_EQ(service->History().Command(0).GetCaption(), "连接线");
    EXPECT_FALSE(document.HoldsElement(target));
    TConnectorElement* c = nullptr;
    // Searched by begin element rather than with LastConnector, because the two halves of the
    // split target are connectors as well.
    for (TElement* element : document.GetElements().Items())
        if (auto* connector = dynamic_cast<TConnectorElement*>(element); connector && connector->GetBeginElement() == a)
            c = connector;
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetBeginIndex(), 1);
    auto* socket = dynamic_cast<TConnectorSocketElement*>(c->GetEndElement());
    ASSERT_NE(socket, nullptr);
    const TCADArrayPoint path = AbsolutePath(*c);
    ExpectPointNear(path.front(), P(10, 0), "begin", 1e-9);
    // The socket sits on the target's line X=30. Y comes from the release pixel, so only X is
    // exact.
    EXPECT_NEAR(path.back().X, 30, 1e-9);
    ExpectPointNear(path.back(), socket->GetCenter(), "socket", 1e-9);
    ExpectPoints(path, shown, 1e-9);
    // The new connector, the socket and two halves in place of the target.
    EXPECT_EQ(document.GetElements().Count(), count + 3);

    // One undo removes the connector, the socket and both halves and restores the target, so count
    // and record return to their earlier values.
    service->History().Undo();
    EXPECT_TRUE(document.HoldsElement(target));
    EXPECT_EQ(document.GetElements().Count(), count);
    EXPECT_EQ(Record(), before);
}

TEST_F(ConnectorToolsTest, CreateConnectorJoinsTheEndsOfTheOneSelectedPolyline) {
    // An open polyline whose ends are (0,0) and (20,20).
    TElement* polyline = Put(Plain(Shape<TPolyLineGeometry>({P(0, 0), P(10, 5), P(20, 20)})));
    TElement* box = Put(Box(40, 0, 50, 10));
    // Only the case with exactly one selected element that is a polyline adds a connector.
    const struct {
        const char* name;
        std::vector<TElement*> selected;
        bool adds;
    } cases[] = {
        {"polyline", {polyline}, true},
        {"two selected", {polyline, box}, false},
        {"no polyline", {box}, false},
        {"nothing", {}, false},
    };
    TCreateConnectorTool tool;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so the history count reflects only this case.
        service->History().Clear();
        Select(c.selected);
        const int count = document.GetElements().Count();
        // Activation alone does the work: the tool is switched off right away, with no mouse input
        // in between.
        server->SetCurrTool(&tool);
        server->SetCurrTool(nullptr);
        EXPECT_EQ(service->History().Count(), c.adds ? 1 : 0);
        EXPECT_EQ(document.GetElements().Count(), count + (c.adds ? 1 : 0));
        // The polyline stays in the drawing in every case, including the one that adds a
        // connector.
        EXPECT_TRUE(document.HoldsElement(polyline));
        if (!c.adds)
            continue;
        TConnectorElement* connector = LastConnector();
        ASSERT_NE(connector, nullptr);
        const TCADArrayPoint path = AbsolutePath(*connector);
        // The connector joins the polyline's first and last vertices and is attached to no element
        // at either end.
        ExpectPointNear(path.front(), P(0, 0));
        ExpectPointNear(path.back(), P(20, 20));
        EXPECT_EQ(connector->GetBeginElement(), nullptr);
        EXPECT_EQ(connector->GetEndElement(), nullptr);
    }
}

} // namespace
