// Circuit gestures of the select tool. Each one is a single undo step: undo
// gives back the drawing's record byte for byte, redo the record after it.

#include "SelectFixture.h"

#include "dragdrop/DragDropConst.h"
#include "editing/history/CommandGroup.h"
#include "model/connectors/ConnectorSocketElement.h"
#include "model/document/AnnounceListener.h"
#include "model/elements/ElementTrees.h"
#include "model/geometry/CADGeometries.h"
#include "support/DragTestSupport.h"

using namespace zor;
using namespace zor::test;

namespace {

class SelectCircuit : public SelectTest {
protected:
    // A null end element leaves that end free, as the hanging connectors below use. The indices
    // pick the connection point on each element.
    TConnectorElement* Join(const TCADArrayPoint& path, TElement* begin, int beginIndex, TElement* end, int endIndex) {
        TConnectorElement* connector = Put(Connector(path));
        TSampleDrawing::Attach(*connector, begin, beginIndex, end, endIndex);
        return connector;
    }

    // The socket's geometry is its single point; the owner may be null for a free-standing socket.
    TConnectorSocketElement* Socket(const TCADPoint& at, TElement* owner = nullptr) {
        auto socket = std::make_unique<TConnectorSocketElement>();
        static_cast<TSimpleGeometry*>(socket->GetGeometry())->SetPointArray({at});
        TConnectorSocketElement* put = Put(std::move(socket));
        put->SetOwnerElement(owner);
        return put;
    }

    // A box with one connection point at offset from its centre.
    TElement* Port(const TCADPoint& centre, const TCADPoint& offset) {
        auto box = Plain(RectangleAround(centre, 3, 3));
        box->GetConnectionPoints().Add(offset);
        return Put(std::move(box));
    }

    // Collects the connectors from the document's element list, in list order.
    std::vector<TConnectorElement*> Connectors() const {
        std::vector<TConnectorElement*> list;
        for (TElement* element : document.GetElements().Items())
            if (auto* connector = dynamic_cast<TConnectorElement*>(element))
                list.push_back(connector);
        return list;
    }

    // The connector that joins the two elements, either way round.
    TConnectorElement* Between(const TElement* x, const TElement* y) const {
        for (TConnectorElement* c : Connectors())
            if ((c->GetBeginElement() == x && c->GetEndElement() == y) ||
                (c->GetBeginElement() == y && c->GetEndElement() == x))
                return c;
        return nullptr;
    }

    // The first point of the connector's path where it meets the element.
    static TCADPoint EndAt(const TConnectorElement& c, const TElement* element) {
        const TCADArrayPoint path = GetConnectorPath(c);
        return c.GetBeginElement() == element ? path.front() : path.back();
    }

    // Connection points are stored as offsets from the element's centre. For example, a box at (0,
    // 0) with offset (3, 0) gives (3, 0).
    static TCADPoint PortAt(const TElement& element, int index) {
        TCADPoint p;
        element.GetConnectionPoints().GetPoint(index, p);
        const TCADPoint c = element.GetCenter();
        return P(c.X + p.X, c.Y + p.Y);
    }

    // The drawing's record without the next free ID: IDs a gesture draws are
    // never given back, so that what a redo brings back keeps its IDs.
    std::vector<std::uint8_t> Drawing() const {
        std::vector<std::uint8_t> bytes = Bytes();
        constexpr std::size_t kNextIDAt = 16 + 4; // after the GUID and the version
        std::fill_n(bytes.begin() + kNextIDAt, 4, 0);
        return bytes;
    }

    // Pushes and runs the move group the tool makes, as the tool does.
    void RunMoveGroup(const std::vector<TElement*>& elements, const TCADPoint& offset) {
        auto group = tool->MoveGroup(elements, offset);
        ASSERT_TRUE(group);
        TCommandGroup& pushed = *group;
        service->History().Add(std::move(group));
        service->ExecuteGroup(pushed);
    }
};

// Each row builds its drawing and selection, then runs its gesture and check. The gesture must add
// exactly one history step, leave the tool idle and change the record. Undo must restore the
// earlier bytes, and redo the later ones.
TEST_F(SelectCircuit, EveryGestureIsOneStepThatUndoAndRedoTakeBackExactly) {
    struct Row {
        const char* name;
        // Builds the drawing and the selection, and answers the gesture and
        // what it must have done.
        std::function<std::pair<std::function<void()>, std::function<void()>>()> make;
    };
    const std::vector<Row> rows = {
        {"move with connectors",
         [this] {
             TElement* a = Put(Symbol(P(0, 0), "A"));
             TElement* b = Put(Symbol(P(60, 20), "B"));
             // The connector runs from port 1 of a to port 0 of b.
             TConnectorElement* ab = Join({P(10, 0), P(30, 0), P(30, 20), P(50, 20)}, a, 1, b, 0);
             Select({a});
             // The press at (-3, 5) drags a by (0, -20), so its centre goes from y = 0 to y = -20.
             // The connector's end must follow port 1 exactly.
             return std::pair{[this] { DragSelection(P(-3, 5), P(-3, -15)); },
                              [this, a, ab] {
                                  EXPECT_NEAR(a->GetCenter().Y, -20, 2 * Pixel());
                                  const TCADPoint end = EndAt(*ab, a);
                                  EXPECT_NEAR(end.X, PortAt(*a, 1).X, 1e-9);
                                  EXPECT_NEAR(end.Y, PortAt(*a, 1).Y, 1e-9);
                              }};
         }},
        {"split, ports in order",
         [this] {
             TElement* a = Put(Symbol(P(-40, 0), "A"));
             TElement* b = Put(Symbol(P(40, 0), "B"));
             Join({P(-30, 0), P(30, 0)}, a, 1, b, 0);
             TElement* s = Put(Symbol(P(0, -40), "S"));
             Select({s});
             // The drag moves s by (0, 40), from (0, -40) onto the connector at (0, 0), which is
             // then split into two.
             return std::pair{[this] { DragSelection(P(-3, -35), P(-3, 5)); },
                              [this, a, b, s] {
                                  EXPECT_EQ(Connectors().size(), 2u);
                                  TConnectorElement* left = Between(a, s);
                                  TConnectorElement* right = Between(s, b);
                                  ASSERT_TRUE(left && right);
                                  // The left half ends on s's port 0 and the right half begins on
                                  // port 1.
                                  EXPECT_EQ(left->GetEndIndex(), 0);
                                  EXPECT_EQ(right->GetBeginIndex(), 1);
                              }};
         }},
        {"split, ports swapped",
         [this] {
             TElement* a = Put(Symbol(P(-40, 0), "A"));
             TElement* b = Put(Symbol(P(40, 0), "B"));
             Join({P(-30, 0), P(30, 0)}, a, 1, b, 0);
             auto symbol = Symbol(P(0, -40), "S");
             // The ports are swapped: point 0 lies on the right at (10, 0) and point 1 on the left
             // at (-10, 0).
             symbol->GetConnectionPoints().SetPoint(0, P(10, 0));
             symbol->GetConnectionPoints().SetPoint(1, P(-10, 0));
             TElement* s = Put(std::move(symbol));
             Select({s});
             return std::pair{[this] { DragSelection(P(-3, -35), P(-3, 5)); },
                              [this, a, b, s] {
                                  TConnectorElement* left = Between(a, s);
                                  TConnectorElement* right = Between(s, b);
                                  ASSERT_TRUE(left && right);
                                  // The begin side meets the nearer port, now point 1.
                                  EXPECT_EQ(left->GetEndIndex(), 1);
                                  EXPECT_EQ(right->GetBeginIndex(), 0);
                              }};
         }},
        {"templet drop onto a connector splits it",
         [this] {
             TElement* a = Put(Symbol(P(-40, 0), "A"));
             TElement* b = Put(Symbol(P(40, 0), "B"));
             Join({P(-30, 0), P(30, 0)}, a, 1, b, 0);
             // Where a symbol from a library lands, selected, with no port
             // near another: only the split is left to do.
             TElement* s = Put(Symbol(P(0, 0), "S"));
             Select({s});
             // The templet stream of s is offered as drag data; ScriptDrop sets where the drop
             // lands before the drag starts.
             auto data = std::make_shared<dragdrop::test::TestDataObject>();
             io::MemoryStream templet;
             SaveTempletToStream(templet, *s);
             data->Offer(dragdrop::InitTempletFormatEtc(), templet.TakeBytes());
             return std::pair{[this, data] {
                                  ScriptDrop(P(0, 0));
                                  service->DropTarget().StartDrag(data);
                              },
                              [this, a, b, s] {
                                  EXPECT_EQ(Connectors().size(), 2u);
                                  EXPECT_TRUE(Between(a, s));
                                  EXPECT_TRUE(Between(s, b));
                              }};
         }},
        {"automatic connector",
         [this] {
             TElement* a = Put(Symbol(P(0, 0), "A"));
             TElement* b = Put(Symbol(P(40, -30), "B"));
             Select({b});
             // b moves by (-20, 30), from (40, -30) to (20, 0), near a, and a connector is made
             // from b's port 0 to a's port 1.
             return std::pair{[this] { DragSelection(P(37, -25), P(17, 5)); },
                              [this, a, b] {
                                  EXPECT_EQ(Connectors().size(), 1u);
                                  TConnectorElement* c = Between(b, a);
                                  ASSERT_TRUE(c);
                                  EXPECT_EQ(c->GetBeginElement(), b);
                                  EXPECT_EQ(c->GetBeginIndex(), 0);
                                  EXPECT_EQ(c->GetEndIndex(), 1);
                              }};
         }},
        {"several automatic connectors",
         [this] {
             TElement* l = Put(Symbol(P(-20, 0), "L"));
             TElement* r = Put(Symbol(P(20, 0), "R"));
             TElement* m = Put(Symbol(P(0, -40), "M"));
             Select({m});
             // m moves by (0, 40) to (0, 0), between l and r. Two connectors are made, and the
             // last history step is still the single move, checked by its caption.
             return std::pair{[this] { DragSelection(P(-3, -35), P(-3, 5)); },
                              [this, l, r, m] {
                                  EXPECT_EQ(Connectors().size(), 2u);
                                  EXPECT_TRUE(Between(m, l));
                                  EXPECT_TRUE(Between(m, r));
                                  EXPECT_EQ(service->History().Command(Steps() - 1).GetCaption(), "移动");
                              }};
         }},
        {"no automatic connector inside the moved group",
         [this] {
             // s1's right port lands where s2's left port stands; both move.
             auto group = std::make_unique<TElement>();
             group->SetKind(etElement);
             group->AddChild(Symbol(P(0, 0), "S1"));
             group->AddChild(Symbol(P(30, 0), "S2"));
             TElement* g = Put(std::move(group));
             Select({g});
             // The group moves by (10, 0); ports meeting inside the moved group get no connector.
             return std::pair{[this] { DragSelection(P(-3, 5), P(7, 5)); },
                              [this] { EXPECT_TRUE(Connectors().empty()); }};
         }},
        {"owned socket slides",
         [this] {
             TElement* owner = Put(Plain(Shape<TPolyLineGeometry>({P(-20, 0), P(20, 0)})));
             TConnectorSocketElement* socket = Socket(P(0, 0), owner);
             Select({socket});
             // The Up step is undone before the Right key, so the socket ends one unit right of
             // where it started, still on its owner's line.
             return std::pair{[this] {
                                  driver.Key(Qt::Key_Up);
                                  service->History().Undo();
                                  driver.Key(Qt::Key_Right);
                              },
                              [socket] {
                                  EXPECT_EQ(socket->GetCenter().X, 1);
                                  EXPECT_EQ(socket->GetCenter().Y, 0);
                              }};
         }},
        {"socket merge",
         [this] {
             TConnectorSocketElement* s = Socket(P(0, 0));
             TConnectorSocketElement* n = Socket(P(40, 0));
             Join({P(0, 0), P(40, 0)}, s, 0, n, 0);
             TElement* x = Port(P(40, -30), P(0, 5));
             TConnectorElement* other = Join({P(40, 0), P(40, -25)}, n, 0, x, 0);
             // s moves by (40, 0) onto n. The two sockets merge into one, leaving one connector,
             // and the connector that began at n now begins at s.
             return std::pair{[this, s] { RunMoveGroup({s}, P(40, 0)); },
                              [this, s, other] {
                                  EXPECT_EQ(CountKind(etConnectorSocket), 1);
                                  EXPECT_EQ(Connectors().size(), 1u);
                                  EXPECT_EQ(other->GetBeginElement(), s);
                              }};
         }},
        {"connector end onto a connector",
         [this] {
             TElement* a = Put(Symbol(P(-40, 0), "A"));
             TConnectorElement* hanging = Join({P(-50, 0), P(-70, 0)}, a, 0, nullptr, 0);
             TElement* top = Port(P(-90, 23), P(0, -3));
             TElement* bottom = Port(P(-90, -23), P(0, 3));
             Join({P(-90, 20), P(-90, -20)}, top, 0, bottom, 0);
             Select({hanging});
             // The free end is dragged from (-70, 0) to (-90, 1), onto the vertical connector
             // between the two ports. The end is then joined to the one socket this makes.
             return std::pair{[this] { driver.Drag(driver.At(-70, 0), driver.At(-90, 1)); },
                              [this, hanging] {
                                  EXPECT_EQ(CountKind(etConnectorSocket), 1);
                                  ASSERT_TRUE(hanging->GetEndElement());
                                  EXPECT_EQ(hanging->GetEndElement()->GetKind(), etConnectorSocket);
                              }};
         }},
        {"ctrl drags half a segment",
         [this] {
             TConnectorElement* z = Put(Connector({P(0, 0), P(20, 0), P(20, 20), P(40, 20)}));
             Select({z});
             // With Ctrl held, dragging the middle segment adds bend points instead of moving the
             // whole segment.
             return std::pair{[this] { driver.Drag(driver.At(20, 5), driver.At(30, 5), Qt::ControlModifier); },
                              [z] { EXPECT_GT(GetConnectorPath(*z).size(), 4u); }};
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Restart clears the drawing and history, so each row begins from an empty drawing.
        Restart();
        auto [gesture, check] = row.make();
        const auto before = Drawing();
        const int steps = Steps();
        gesture();
        EXPECT_EQ(Steps(), steps + 1);
        EXPECT_EQ(tool->GetState(), TSelectTool::stIdle);
        check();
        const auto after = Drawing();
        EXPECT_NE(after, before);
        service->History().Undo();
        EXPECT_TRUE(Drawing() == before) << "undo";
        service->History().Redo();
        EXPECT_TRUE(Drawing() == after) << "redo";
    }
}

// The port sits at (3, 0). A left or right click only selects connection point 0 and adds no step;
// a drag to (3, 10) adds one step and moves the port to y ≈ 10.
TEST_F(SelectCircuit, ConnectionPointsMoveByTheSnappedOffsetAndAClickChangesNothing) {
    TElement* box = Port(P(0, 0), P(3, 0));
    const int steps = Steps();
    driver.Click(driver.At(3, 0));
    EXPECT_EQ(service->Selection().GetSelectedConnectionPoint(), 0);
    EXPECT_EQ(Steps(), steps) << "a click moves nothing";
    driver.Click(driver.At(3, 0), Qt::RightButton);
    EXPECT_EQ(Steps(), steps);
    driver.Drag(driver.At(3, 0), driver.At(3, 10));
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_NEAR(PortAt(*box, 0).Y, 10, 2 * Pixel());
}

// Dragging the end attached at (-50, 0) adds no step and keeps it joined to a; dragging the free
// end at (-70, 0) adds one step.
TEST_F(SelectCircuit, AnEndAttachedToASymbolStaysAndAFreeEndMoves) {
    TElement* a = Put(Symbol(P(-40, 0), "A"));
    TConnectorElement* hanging = Join({P(-50, 0), P(-70, 0)}, a, 0, nullptr, 0);
    Select({hanging});
    const int steps = Steps();
    driver.Drag(driver.At(-50, 0), driver.At(-50, 15));
    EXPECT_EQ(Steps(), steps);
    EXPECT_EQ(hanging->GetBeginElement(), a);
    driver.Drag(driver.At(-70, 0), driver.At(-70, 15));
    EXPECT_EQ(Steps(), steps + 1);
}

TEST_F(SelectCircuit, AFreePortTakesOneAutomaticConnectorOnly) {
    // x's right port and y's left port stand on one spot; moved together by
    // (10, 40) both land on z's one port.
    TElement* x = Put(Symbol(P(-20, -40), "X"));
    TElement* y = Put(Symbol(P(0, -40), "Y"));
    // The box centred at (0, 3) with offset (0, -3) puts its one port at (0, 0). x moves to (-10,
    // 0) and y to (10, 0), so their inner ports meet there.
    Port(P(0, 3), P(0, -3));
    auto alone = tool->AutoConnectors({x}, P(10, 40));
    ASSERT_TRUE(alone);
    EXPECT_EQ(alone->Count(), 3) << "a connector and its two ends";
    auto both = tool->AutoConnectors({x, y}, P(10, 40));
    ASSERT_TRUE(both);
    // With both moved, the one port still takes one connector with its two ends, so the count
    // stays 3.
    EXPECT_EQ(both->Count(), 3);
}

// A two-port symbol dragged from another window onto a connector's middle:
// the drop adds it, and the connector is split at once; one undo gives the
// single connector back.
TEST_F(SelectCircuit, ASymbolDroppedFromElsewhereOntoAConnectorSplitsIt) {
    TElement* a = Put(Symbol(P(-40, 0), "A"));
    TElement* b = Put(Symbol(P(40, 0), "B"));
    TConnectorElement* k = Join({P(-30, 0), P(30, 0)}, a, 1, b, 0);
    // A second document, view and edit service share the drag runner, so a drag that starts there
    // can drop into this drawing.
    TCADViewData otherDocument;
    TCADView otherView;
    otherView.SetViewData(&otherDocument);
    TEditService other(otherView);
    other.SetDragRunner(runner);
    const auto symbol = Symbol(P(0, 0), "S");
    io::MemoryStream templet;
    SaveTempletToStream(templet, *symbol);
    auto data = std::make_shared<dragdrop::test::TestDataObject>();
    data->Offer(dragdrop::InitTempletFormatEtc(), templet.TakeBytes());
    const auto before = Drawing();

    ScriptDrop(P(0, 0));
    other.DropTarget().StartDrag(data);

    ASSERT_EQ(service->Selection().Count(), 1);
    TElement* s = service->Selection().GetItem(0);
    EXPECT_EQ(Listed(k), 0);
    EXPECT_EQ(Connectors().size(), 2u);
    EXPECT_TRUE(Between(a, s));
    EXPECT_TRUE(Between(s, b));
    // The first undo takes back the split and restores k; the second takes back the added symbol,
    // giving the first record.
    service->History().Undo();
    EXPECT_EQ(Listed(k), 1);
    EXPECT_EQ(Connectors().size(), 1u);
    service->History().Undo();
    EXPECT_TRUE(Drawing() == before);
}

// A broken-up symbol leaves the drawing with its connection points: its
// connectors let go of it, keeping their paths, so a symbol moved onto one
// splits nothing and nothing is routed to where the empty group would be.
TEST_F(SelectCircuit, ASymbolBrokenUpLetsGoOfItsConnectorsAndUndoJoinsThemAgain) {
    TElement* a = Put(Symbol(P(-40, 0), "A"));
    TElement* b = Put(Symbol(P(40, 0), "B"));
    TConnectorElement* k = Join({P(-30, 0), P(30, 0)}, a, 1, b, 0);
    const TCADArrayPoint path = GetConnectorPath(*k);
    Select({a});
    // Breaking up a removes it from the document. k lets go of its begin but keeps its end on b
    // and keeps its path.
    service->UnCombination(1);
    ASSERT_FALSE(document.HoldsElement(a));
    EXPECT_EQ(k->GetBeginElement(), nullptr);
    EXPECT_EQ(k->GetEndElement(), b);
    TElement* s = Put(Symbol(P(0, -40), "S"));
    Select({s});
    const auto broken = Drawing();
    // s moves by (0, 40) onto k, which is no longer split. Only one connector remains, and k's
    // path is unchanged.
    DragSelection(P(-3, -35), P(-3, 5));
    EXPECT_EQ(Connectors().size(), 1u);
    ExpectPoints(GetConnectorPath(*k), path);
    service->History().Undo();
    EXPECT_TRUE(Drawing() == broken);
    ExpectPoints(GetConnectorPath(*k), path);
    // The second undo takes back the break-up and rejoins k to a at port 1; redo lets go again.
    service->History().Undo();
    EXPECT_EQ(k->GetBeginElement(), a);
    EXPECT_EQ(k->GetBeginIndex(), 1);
    service->History().Redo();
    EXPECT_EQ(k->GetBeginElement(), nullptr);
}

// A path read as stored need not end on the point it is joined to: the
// break-up keeps it, and Undo gives it back as it was, not routed onto the
// group's point, so that Redo gives the break-up's drawing back.
TEST_F(SelectCircuit, UndoOfABreakUpGivesItsConnectorsTheirPathsBack) {
    TElement* a = Put(Symbol(P(-40, 0), "A"));
    TElement* b = Put(Symbol(P(40, 0), "B"));
    // The path begins at (-25, 4), off a's port. Two rounds of undo and redo must each give back
    // the exact records.
    TConnectorElement* k = Join({P(-25, 4), P(0, 4), P(30, 0)}, a, 1, b, 0);
    const auto before = Drawing();
    Select({a});
    service->UnCombination(1);
    const auto broken = Drawing();
    for (int round = 1; round <= 2; ++round) {
        service->History().Undo();
        EXPECT_EQ(k->GetBeginElement(), a) << round;
        EXPECT_TRUE(Drawing() == before) << round;
        service->History().Redo();
        EXPECT_TRUE(Drawing() == broken) << round;
    }
}

// The drawing window makes the select tool current again after every add;
// the add may come from the select tool's own drop.
TEST_F(SelectCircuit, AHostSwitchingToTheSelectToolInsideTheAddNoticeIsSafe) {
    // On each add the listener drops the current tool and makes the select tool current again,
    // inside the add made by the select tool's own drag.
    TAnnounceListener announced(service->Document().Notices(), [this](TElement&) {
        server->SetCurrTool(nullptr);
        server->SetCurrTool(tool.get());
    });
    TElement* a = Put(Symbol(P(0, 0), "A"));
    TElement* b = Put(Symbol(P(40, -30), "B"));
    Select({b});
    DragSelection(P(37, -25), P(17, 5));
    EXPECT_TRUE(Between(a, b));
    EXPECT_EQ(server->GetCurrentTool(), tool.get());
    EXPECT_EQ(tool->GetState(), TSelectTool::stIdle);
    // A band from (-20, 40) to (60, -40) around both symbols must select at least two elements,
    // showing the tool works after the switch.
    driver.Drag(driver.At(-20, 40), driver.At(60, -40));
    EXPECT_GE(service->Selection().Count(), 2);
}

} // namespace
