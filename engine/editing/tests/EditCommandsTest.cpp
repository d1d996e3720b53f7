/*
 * Tests for the editing commands, each run through the fixture's Run and then walked back and
 * forth with its history's Undo and Redo. Most start from the sample drawing, whose named elements
 * are reached through d. After each step the tests check the document's lists, the IDs, the
 * layers, the selection and how connectors are attached. The fixture also counts what the commands
 * tell it: added IDs, removed elements, snaps, refreshes and cleared marks. Several tests snapshot
 * the file with Bytes so that an undo or a redo can be compared with it byte for byte.
 */
#include "support/SampleDrawing.h"

#include "editing/commands/AddConnectorSocketCommand.h"
#include "editing/commands/AddElementCommand.h"
#include "editing/commands/CombinationElementCommand.h"
#include "editing/commands/DelConnectionPointCommand.h"
#include "editing/commands/DelElementCommand.h"
#include "editing/commands/EditTextElementCommand.h"
#include "editing/commands/LabelSizing.h"
#include "editing/commands/MoveConnectionPointCommand.h"
#include "editing/commands/MoveElementPositionCommand.h"
#include "editing/commands/MoveElementToLayerCommand.h"
#include "editing/commands/TransformElementCommand.h"
#include "editing/commands/UpdateElementLabelCommand.h"
#include "editing/history/CommandGroup.h"

#include "model/connectors/CADConnectorLine.h"
#include "view/render/CADViewPort.h"
#include "view/render/DocumentRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>

using namespace zor;
using namespace zor::test;

namespace {

using IDs = std::vector<std::int32_t>;

// Connection points are stored relative to the element's centre, so the centre is added to get the
// drawing position. at() throws std::out_of_range for an index past the count, and a negative
// index turns into a huge size_t and throws too.
TCADPoint Port(const TElement& element, int index) {
    return PointAdd(element.GetConnectionPoints().GetPointArray().at(static_cast<std::size_t>(index)),
                    element.GetCenter());
}

// Moves and turns leave floating-point rounding behind, so points are compared within 1e-9 rather
// than exactly.
void ExpectAt(const TCADPoint& actual, const TCADPoint& expected) {
    ExpectPointNear(actual, expected, "", 1e-9);
}

// The IDs keep the list's order, so comparing two results checks the order as well as the members.
IDs ListIDs(const TElements& list) {
    IDs ids;
    for (const TElement* element : list.Items())
        ids.push_back(element->GetID());
    return ids;
}

// Reads the layer's own element list, in the layer's order, not the document's list.
IDs LayerIDs(TEditFixture& f, int layer) {
    return ListIDs(f.Layer(layer)->GetElements());
}

} // namespace

// With next = N, the symbol's two members get N and N+1 and the symbol itself gets N+2. After an
// undo the element waits among the removed ones, and a new add of that same element brings it back
// with its old IDs.
TEST(EditCommands, NewElementsTakeTheNextIDsAndKeepThemWhenTheyComeBack) {
    TSampleDrawing d;
    const std::int32_t next = d.f.document.GetNextID(false);
    // Run hands back the command it ran. The cast is to the type that was just passed in, so that
    // Element() can be reached.
    auto& add = static_cast<TAddElementCommand&>(
        d.f.Run(std::make_unique<TAddElementCommand>(d.f, Symbol(P(-40, 0), "C"), "", true)));
    TElement& symbol = add.Element();
    EXPECT_EQ(symbol.GetChildren().GetItem(0)->GetID(), next) << "members first, as the document lists them";
    EXPECT_EQ(symbol.GetID(), next + 2);
    EXPECT_EQ(d.f.added, (IDs{next, next + 1, next + 2}));
    EXPECT_EQ(symbol.GetLayer(), d.f.Layer(0));

    // The symbol is selected before the undo so the test can see that the undo takes it out of the
    // selection.
    d.f.selection.Add(&symbol);
    d.f.history.Undo();
    EXPECT_FALSE(d.f.document.HoldsElement(&symbol));
    EXPECT_TRUE(d.f.removed.Contains(&symbol));
    EXPECT_EQ(d.f.selection.Count(), 0) << "undo takes the element out of the selection";

    // Another command for the waiting element: it comes back with its IDs.
    d.f.Run(std::make_unique<TAddElementCommand>(d.f, symbol, "", true));
    EXPECT_EQ(d.f.document.FindElement(next + 2), &symbol);
    // Bringing the element back takes no new ID, so the next ID is still N+3, as it was after the
    // first add.
    EXPECT_EQ(d.f.document.GetNextID(false), next + 3);
    EXPECT_THROW(TAddElementCommand(d.f, *d.a, "", false), std::invalid_argument) << "not waiting to come back";
}

// Deleting the group takes the group and both of its members, so three elements end up removed.
// The undo gives back the members in their old order with their parent link.
TEST(EditCommands, DeletingAGroupTakesItsMembersFirstAndUndoSelectsOnlyTheGroup) {
    TSampleDrawing d;
    TElement* box = d.Child(d.a, 0);
    TElement* name = d.Child(d.a, 1);
    // d.b is selected beforehand, so the check after the undo shows that the selection is
    // replaced, not added to.
    d.f.selection.Add(d.b);
    d.f.Run(std::make_unique<TDelElementCommand>(d.f, *d.a));
    for (TElement* gone : {d.a, box, name})
        EXPECT_FALSE(d.f.document.HoldsElement(gone));
    EXPECT_EQ(d.f.removed.Count(), 3);

    d.f.history.Undo();
    EXPECT_EQ(d.a->GetChildren().Items(), (std::vector<TElement*>{box, name}));
    EXPECT_EQ(box->GetParent(), d.a);
    EXPECT_EQ(d.f.selection.Items(), std::vector<TElement*>{d.a});
    EXPECT_EQ(d.f.removed.Count(), 0);
}

TEST(EditCommands, DeletingWorksOnADrawingWithFewerLayers) {
    // The fixture has a single layer, so the delete and its undo must not rely on any layer beyond
    // the first.
    TEditFixture f(1);
    TElement* box = f.Put(Plain(RectangleAround(P(0, 0), 2, 2)));
    const auto bytes = f.Bytes();
    f.Run(std::make_unique<TDelElementCommand>(f, *box));
    EXPECT_EQ(f.document.GetElements().Count(), 0);
    f.history.Undo();
    EXPECT_EQ(f.Bytes(), bytes);
}

// The layers 0,1,0,0,0 put the layer-1 element at index 1 of the document's list. A sort by layer
// moves it to the end, which gives sorted. Deleting index 2 gives the element a layer-1 neighbour
// before it, while index 3 has layer-0 elements on both sides.
TEST(EditCommands, UndoOfADeleteAfterAPaintSortedTheListPutsTheElementWhereThePaintHadIt) {
    // The document's list out of layer order, as a redo or a file leaves it;
    // a paint between the delete and its undo sorts it by layer.
    struct Case {
        const char* deleted;
        int at;
    };
    for (const Case& c : {Case{"neighbour before it on another layer", 2}, Case{"both neighbours on its layer", 3}}) {
        SCOPED_TRACE(c.deleted);
        TEditFixture f(2);
        std::vector<TElement*> put;
        for (int layer : {0, 1, 0, 0, 0})
            put.push_back(f.Put(Plain(RectangleAround(P(10.0 * double(put.size()), 0), 2, 2)), layer));
        const IDs painted = ListIDs(f.document.GetElements());
        const IDs sorted = {painted[0], painted[2], painted[3], painted[4], painted[1]};
        // The renderer is attached to the document only so that SortElementsByLayer can reorder
        // its list the way a paint does.
        const TCADViewPort screen{gdi::Rect{0, 0, 200, 100}, false, 0};
        TDocumentRenderer renderer(screen);
        renderer.SetDocument(&f.document);

        f.Run(std::make_unique<TDelElementCommand>(f, *put[std::size_t(c.at)]));
        renderer.SortElementsByLayer();
        f.history.Undo();
        // The restored element has to come back at its place within the sorted list, not at its
        // old index in the unsorted one.
        EXPECT_EQ(ListIDs(f.document.GetElements()), sorted);
        const auto bytes = f.Bytes();
        renderer.SortElementsByLayer();
        EXPECT_TRUE(f.Bytes() == bytes) << "the next paint leaves it as it is";
        EXPECT_EQ(LayerIDs(f, 0), (IDs{painted[0], painted[2], painted[3], painted[4]}));
    }
}

// The add and the paint's sort both happen before the undo. The redo has to rebuild the sorted
// list, not the order in which the add first put the elements.
TEST(EditCommands, RedoOfAnAddAfterAPaintSortedTheListPutsItBackWhereThePaintHadIt) {
    for (const bool group : {false, true}) {
        SCOPED_TRACE(group ? "a group with its members" : "a single element");
        TEditFixture f(2);
        f.Put(Plain(RectangleAround(P(0, 0), 2, 2)), 0);
        f.Put(Plain(RectangleAround(P(10, 0), 2, 2)), 1);
        const TCADViewPort screen{gdi::Rect{0, 0, 200, 100}, false, 0};
        TDocumentRenderer renderer(screen);
        renderer.SetDocument(&f.document);
        // Added at the end of the list, on the first layer: the paint moves it before the second layer's.
        f.Run(std::make_unique<TAddElementCommand>(
            f, group ? Symbol(P(20, 0), "C") : Plain(RectangleAround(P(20, 0), 2, 2)), "", group));
        renderer.SortElementsByLayer();
        const IDs painted = ListIDs(f.document.GetElements());
        const auto bytes = f.Bytes();

        f.history.Undo();
        f.history.Redo();
        EXPECT_EQ(ListIDs(f.document.GetElements()), painted);
        EXPECT_TRUE(f.Bytes() == bytes) << "the file as the paint left it";
    }
}

// The group moves the line to the last place and the text to the first. Each command has to find
// its element where it stands when it runs, because the first move changes the text's index.
TEST(EditCommands, ZOrderMovesEachItsOwnElementWhereverItStands) {
    TSampleDrawing d;
    const int last = d.f.Layer(0)->GetElements().Count() - 1;
    const int lineAt = d.f.Layer(0)->GetElements().IndexOf(d.line);
    const int textAt = d.f.Layer(0)->GetElements().IndexOf(d.text);
    // The text has to sit right after the line, so that moving the line to the end really shifts
    // the text down by one.
    ASSERT_EQ(textAt, lineAt + 1);
    auto group = std::make_unique<TCommandGroup>(d.f, "移动位置");
    group->Add(std::make_unique<TMoveElementPositionCommand>(d.f, *d.line, lineAt, last));
    // Made seeing the text where it stands now; the first move shifts it down.
    group->Add(std::make_unique<TMoveElementPositionCommand>(d.f, *d.text, textAt, 0));
    const IDs before = LayerIDs(d.f, 0);
    d.f.Run(std::move(group));
    const IDs after = LayerIDs(d.f, 0);
    EXPECT_EQ(after.front(), d.text->GetID());
    EXPECT_EQ(after.back(), d.line->GetID());
    d.f.history.Undo();
    EXPECT_EQ(LayerIDs(d.f, 0), before);
    d.f.history.Redo();
    EXPECT_EQ(LayerIDs(d.f, 0), after);
}

// The text is moved to layer 1, where it goes last. The undo has to put it back at its old place
// in layer 0 and in the document's list, even after a paint has reordered that list.
TEST(EditCommands, MovingToALayerAndBackKeepsThePlaceInTheOldLayer) {
    TSampleDrawing d;
    const IDs before = LayerIDs(d.f, 0);
    TElements& listed = d.f.Document().GetElements();
    const IDs listedBefore = ListIDs(listed);
    d.f.Run(std::make_unique<TMoveElementToLayerCommand>(d.f, *d.text, 1));
    EXPECT_EQ(d.text->GetLayer(), d.f.Layer(1));
    EXPECT_EQ(LayerIDs(d.f, 1).back(), d.text->GetID());
    // A paint puts the drawing's list, which the file keeps, in its layers'
    // order: the text goes after the first layer's elements.
    listed.Move(listed.IndexOf(d.text), listed.Count() - 1);
    d.f.history.Undo();
    EXPECT_EQ(LayerIDs(d.f, 0), before);
    EXPECT_EQ(ListIDs(listed), listedBefore);

    EXPECT_THROW(TMoveElementToLayerCommand(d.f, *d.text, 3), std::invalid_argument) << "no such layer";
    // A label of a group has no layer of its own, so the command refuses it.
    EXPECT_THROW(TMoveElementToLayerCommand(d.f, *d.LabelOf(d.a), 1), std::invalid_argument) << "on no layer";
}

// Deleting point 0 leaves a with one point. hanging, which was on point 0, is detached and taken
// off a's connectors. ab moves from index 1 to index 0, and its path still starts on that port.
TEST(EditCommands, DeletingAConnectionPointDetachesItsConnectorsAndRenumbersTheLaterOnes) {
    TSampleDrawing d;
    // hanging ends on point 0 of A, ab on point 1.
    d.f.selection.Add(d.a);
    d.f.selection.SetSelectedConnectionPoint(0);
    d.f.Run(std::make_unique<TDelConnectionPointCommand>(d.f, *d.a, 0));
    EXPECT_EQ(d.a->GetConnectionPoints().GetCount(), 1);
    EXPECT_EQ(d.hanging->GetBeginElement(), nullptr);
    EXPECT_FALSE(d.a->GetConnectors().Contains(d.hanging));
    EXPECT_EQ(d.ab->GetBeginElement(), d.a);
    EXPECT_EQ(d.ab->GetBeginIndex(), 0) << "follows its point to its new number";
    ExpectAt(Port(*d.a, d.ab->GetBeginIndex()), GetConnectorPath(*d.ab).front());
    EXPECT_EQ(d.f.selection.GetSelectedConnectionPoint(), -1);
    // Deleting the point resets the selected point to -1 and clears the marks exactly once.
    EXPECT_EQ(d.f.marksCleared, 1);

    d.f.history.Undo();
    EXPECT_EQ(d.hanging->GetBeginElement(), d.a);
    EXPECT_EQ(d.hanging->GetBeginIndex(), 0);
    EXPECT_EQ(d.ab->GetBeginIndex(), 1);
    // After the undo a has two points again, so index 2 is one past the end and the constructor
    // throws.
    EXPECT_THROW(TDelConnectionPointCommand(d.f, *d.a, 2), std::invalid_argument);
}

TEST(EditCommands, MovingAConnectionPointSnapsOnceAndUndoGivesBackThePoint) {
    TSampleDrawing d;
    // The first snap rounds to whole units. The target (96.2, -21.7) becomes (96, -22), which is
    // (1, -2) away from the start (95, -20), and that offset is added to the stored point.
    d.f.snap = [](TCADPoint& p) {
        p = P(std::round(p.X), std::round(p.Y));
        return true;
    };
    const TCADPoint stored = d.r->GetConnectionPoints().GetPointArray()[0];
    d.f.Run(std::make_unique<TMoveConnectionPointCommand>(d.f, d.r, 0, P(95, -20), P(96.2, -21.7)));
    ExpectAt(d.r->GetConnectionPoints().GetPointArray()[0], PointAdd(stored, P(1, -2)));
    // The snap answers differently from now on: undo and redo must not ask again.
    d.f.snap = [](TCADPoint& p) {
        p = P(50, 50);
        return true;
    };
    d.f.history.Undo();
    d.f.history.Redo();
    ExpectAt(d.r->GetConnectionPoints().GetPointArray()[0], PointAdd(stored, P(1, -2)));
    d.f.history.Undo();
    // Only one snap was ever asked for: undo and redo reuse the snapped result.
    EXPECT_EQ(d.f.snaps, 1);
    // The undo restores the exact stored coordinates, so they are compared without any tolerance.
    EXPECT_EQ(d.r->GetConnectionPoints().GetPointArray()[0].X, stored.X);
    EXPECT_EQ(d.r->GetConnectionPoints().GetPointArray()[0].Y, stored.Y);

    // No element, or a point it does not have: nothing happens.
    TMoveConnectionPointCommand none(d.f, nullptr, 0, P(0, 0), P(1, 1));
    none.Execute();
    none.Undo();
    TMoveConnectionPointCommand beyond(d.f, d.r, 5, P(0, 0), P(1, 1));
    beyond.Execute();
    beyond.Undo();
    // A null element or a point index that does not exist leaves Execute and Undo doing nothing,
    // and the snap count stays at one.
    EXPECT_EQ(d.f.snaps, 1);
}

// Moving a by (3, -4) keeps ab's ends on both ports and its path orthogonal. The undo gives back
// every point of the old path exactly, not just within a tolerance.
TEST(EditCommands, AMovedSymbolTakesItsConnectorAlongAndUndoGivesBackThePath) {
    TSampleDrawing d;
    const TCADArrayPoint path = GetConnectorPath(*d.ab);
    d.f.Run(std::make_unique<TMoveElementCommand>(d.f, *d.a, P(3, -4)));
    const TCADArrayPoint moved = GetConnectorPath(*d.ab);
    ExpectAt(moved.front(), Port(*d.a, 1));
    ExpectAt(moved.back(), Port(*d.b, 0));
    EXPECT_TRUE(IsOrthogonal(moved));
    ExpectAt(d.LabelOf(d.a)->GetCenter(), P(3, 4)); // the label goes along
    d.f.history.Undo();
    const TCADArrayPoint back = GetConnectorPath(*d.ab);
    ASSERT_EQ(back.size(), path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        EXPECT_EQ(back[i].X, path[i].X);
        EXPECT_EQ(back[i].Y, path[i].Y);
    }
}

// Both symbols turn about the same centre in one group, twice: 90 degrees and then 30. a ends at
// 120 degrees in radians. One undo reverts only the second group, which leaves pi/2.
TEST(EditCommands, TurningTwoJoinedSymbolsTogetherKeepsTheirConnectorOnBothPoints) {
    TSampleDrawing d;
    for (const double degrees : {90.0, 30.0}) {
        auto group = std::make_unique<TCommandGroup>(d.f, "旋转");
        group->Add(std::make_unique<TRotateElementCommand>(d.f, *d.a, P(30, 10), degrees));
        group->Add(std::make_unique<TRotateElementCommand>(d.f, *d.b, P(30, 10), degrees));
        d.f.Run(std::move(group));
        const TCADArrayPoint path = GetConnectorPath(*d.ab);
        ExpectAt(path.front(), Port(*d.a, 1));
        ExpectAt(path.back(), Port(*d.b, 0));
    }
    EXPECT_NEAR(d.a->GetAngle(), 120 * std::numbers::pi / 180, 1e-12);
    d.f.history.Undo();
    EXPECT_NEAR(d.a->GetAngle(), std::numbers::pi / 2, 1e-12);
}

// The socket is placed at (82, 0) on bd and joins e. bd is replaced by two halves that meet there:
// (70,20)-(82,20)-(82,0) and (82,0)-(82,-20)-(95,-20). The socket then holds three connectors: the
// two halves and e.
TEST(EditCommands, SplittingAConnectorAtASocketJoinsBothHalvesAndOneUndoMendsIt) {
    TSampleDrawing d;
    auto& command = static_cast<TAddConnectorSocketCommand&>(
        d.f.Run(std::make_unique<TAddConnectorSocketCommand>(d.f, *d.bd, *d.e, 2, P(82, 0), false)));
    ASSERT_TRUE(command.Splits());
    TConnectorSocketElement& socket = command.Socket();
    TConnectorElement& first = *command.FirstHalf();
    TConnectorElement& second = *command.SecondHalf();
    // The path is turned into pairs so that EXPECT_EQ compares exact coordinates and prints them
    // when they differ.
    const auto path = [](const TConnectorElement& c) {
        std::vector<std::pair<double, double>> xy;
        for (const TCADPoint& p : GetConnectorPath(c))
            xy.emplace_back(p.X, p.Y);
        return xy;
    };
    using XY = std::vector<std::pair<double, double>>;
    EXPECT_EQ(path(first), (XY{{70, 20}, {82, 20}, {82, 0}}));
    EXPECT_EQ(path(second), (XY{{82, 0}, {82, -20}, {95, -20}}));
    EXPECT_EQ(first.GetBeginElement(), d.b);
    EXPECT_EQ(first.GetBeginIndex(), 1);
    EXPECT_EQ(first.GetEndElement(), &socket);
    EXPECT_EQ(second.GetBeginElement(), &socket);
    EXPECT_EQ(second.GetEndElement(), d.r);
    EXPECT_EQ(d.e->GetEndElement(), &socket);
    EXPECT_EQ(socket.GetConnectors().Count(), 3);
    EXPECT_FALSE(d.f.document.HoldsElement(d.bd));
    const auto& list = d.f.document.GetElements();
    EXPECT_GT(list.IndexOf(&socket), list.IndexOf(&second)) << "the socket is drawn over the halves";

    // One undo removes the socket and both halves, puts bd back with its old ends and detaches e.
    d.f.history.Undo();
    EXPECT_TRUE(d.f.document.HoldsElement(d.bd));
    EXPECT_EQ(d.bd->GetBeginElement(), d.b);
    EXPECT_EQ(d.bd->GetEndElement(), d.r);
    EXPECT_TRUE(d.b->GetConnectors().Contains(d.bd));
    EXPECT_FALSE(d.b->GetConnectors().Contains(&first));
    EXPECT_FALSE(d.f.document.HoldsElement(&socket));
    EXPECT_EQ(d.e->GetEndElement(), nullptr);

    // 4 is refused as an index, while 2 was accepted in the same call for the same connector.
    EXPECT_THROW(TAddConnectorSocketCommand(d.f, *d.bd, *d.e, 4, P(0, 0), false), std::invalid_argument);
}

// Placed on a plain member rather than on a connector, the socket does not split anything, and the
// member becomes its owner.
TEST(EditCommands, ASocketOnAGroupMemberMakesTheMemberItsOwner) {
    TSampleDrawing d;
    TElement* box = d.Child(d.a, 0);
    auto& command = static_cast<TAddConnectorSocketCommand&>(
        d.f.Run(std::make_unique<TAddConnectorSocketCommand>(d.f, *box, *d.e, 0, P(5, -5), false)));
    EXPECT_FALSE(command.Splits());
    EXPECT_EQ(command.Socket().GetOwnerElement(), box);
    EXPECT_TRUE(box->GetConnectors().Contains(&command.Socket()));
    d.f.history.Undo();
    EXPECT_EQ(box->GetConnectors().Count(), 0);
}

// A zero factor, or any value that is NaN or infinite in a factor, a centre, an offset, an angle
// or a mirror point, makes the constructor throw. A negative factor is accepted.
TEST(EditCommands, TransformsWithoutAFiniteValueOrWithAFactorOfNothingAreRefused) {
    TSampleDrawing d;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct { double x, y; } factors[] = {{0, 1}, {1, 0}, {nan, 1}, {1, inf}, {-inf, 2}};
    for (const auto& f : factors)
        EXPECT_THROW(TScaleElementCommand(d.f, *d.r, P(0, 0), f.x, f.y), std::invalid_argument) << f.x << ", " << f.y;
    EXPECT_THROW(TScaleElementCommand(d.f, *d.r, P(nan, 0), 2, 2), std::invalid_argument);
    EXPECT_THROW(TMoveElementCommand(d.f, *d.r, P(inf, 0)), std::invalid_argument);
    EXPECT_THROW(TRotateElementCommand(d.f, *d.r, P(0, 0), nan), std::invalid_argument);
    EXPECT_THROW(TMirrorElementCommand(d.f, *d.r, P(0, nan), 1, 0), std::invalid_argument);
    EXPECT_NO_THROW(TScaleElementCommand(d.f, *d.r, P(0, 0), -1, 0.5)) << "a negative factor mirrors";
}

// b starts at 0.25 rad. A 90-degree turn adds pi/2 to b and to its first member. The undo restores
// exactly 0.25, so the check is an exact equality.
TEST(EditCommands, ARotationTurnsTheElementsAngleAndUndoTurnsItBack) {
    TSampleDrawing d;
    d.b->SetAngle(0.25);
    d.f.Run(std::make_unique<TRotateElementCommand>(d.f, *d.b, P(60, 20), 90));
    EXPECT_DOUBLE_EQ(d.b->GetAngle(), 0.25 + std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(d.Child(d.b, 0)->GetAngle(), 0.25 + std::numbers::pi / 2);
    d.f.history.Undo();
    EXPECT_EQ(d.b->GetAngle(), 0.25);
}

// Members() keeps only the given elements that may join the group: a connector is dropped unless
// both of its ends are inside the set.
TEST(EditCommands, GroupingLeavesOutAConnectorWithAnEndOutside) {
    TSampleDrawing d;
    // ab joins A and B; hanging has no end element: neither joins without B.
    TCombinationElementCommand command(d.f, {d.a, d.ab, d.hanging, d.line});
    EXPECT_EQ(command.Members(), (std::vector<TElement*>{d.a, d.line}));
    TCombinationElementCommand both(d.f, {d.a, d.b, d.ab});
    EXPECT_EQ(both.Members(), (std::vector<TElement*>{d.a, d.b, d.ab}));

    d.f.selection.Add(d.line);
    // The line is selected first. Grouping replaces the selection with the group alone, and only
    // the group's new ID is reported as added, because the members keep theirs.
    TCommand& run = d.f.Run(std::make_unique<TCombinationElementCommand>(d.f, std::vector<TElement*>{d.a, d.line}));
    TElement& group = static_cast<TCombinationElementCommand&>(run).Group();
    EXPECT_EQ(d.a->GetParent(), &group);
    EXPECT_EQ(d.f.selection.Items(), std::vector<TElement*>{&group});
    EXPECT_EQ(d.f.added, IDs{group.GetID()});
    d.f.history.Undo();
    EXPECT_EQ(d.a->GetParent(), nullptr);
    EXPECT_TRUE(d.f.selection.Contains(d.a));
    EXPECT_FALSE(d.f.selection.Contains(&group));
}

// A non-text element is refused by both text commands. The updated label keeps its centre, and its
// box has the size LabelBoxSize gives for the new text with the document's measurer.
TEST(EditCommands, TextCommandsNeedATextAndALabelIsSizedToItsText) {
    TSampleDrawing d;
    EXPECT_THROW(TEditTextElementCommand(d.f, *d.r, "x"), std::invalid_argument);
    EXPECT_THROW(TUpdateElementLabelCommand(d.f, *d.r, "x"), std::invalid_argument);

    TElement* label = d.LabelOf(d.a);
    const TCADPoint centre = label->GetCenter();
    d.f.Run(std::make_unique<TUpdateElementLabelCommand>(d.f, *label, "a longer text"));
    const TCADRect box = label->GetRect();
    ExpectAt(CADRectCenter(box), centre);
    ITextMeasurer& measurer = d.f.document.GetTextMeasurer();
    const TCADPoint size = LabelBoxSize(*label, "a longer text", measurer);
    EXPECT_NEAR(CADRectWidth(box), size.X, 1e-9);
    EXPECT_NEAR(CADRectHeight(box), size.Y, 1e-9);
    EXPECT_GT(size.X, LabelBoxSize(*label, "a", measurer).X);
}

// The listener counts how often a hold is released and how often an element changes. Two moves in
// one group give one release and one repaint. A lone add of a symbol and a lone delete each give
// one more release.
TEST(EditCommands, AGroupOfCommandsHoldsTheDocumentsFollowUpUntilItEnds) {
    TSampleDrawing d;
    struct : IDocumentListener {
        void HoldReleased() override { ++released; }
        void ElementChanged(TElement&) override { ++changed; }
        int released = 0;
        int changed = 0;
    } listener;
    d.f.document.Notices().Subscribe(listener);
    auto group = std::make_unique<TCommandGroup>(d.f, "移动图形");
    group->Add(std::make_unique<TMoveElementCommand>(d.f, *d.a, P(1, 1)));
    group->Add(std::make_unique<TMoveElementCommand>(d.f, *d.b, P(1, 1)));
    const int refreshes = d.f.refreshes;
    d.f.Run(std::move(group));
    EXPECT_EQ(listener.released, 1);
    EXPECT_GT(listener.changed, 0) << "moved elements and their connectors tell they changed";
    EXPECT_EQ(d.f.refreshes, refreshes + 1) << "one repaint for the whole group";
    // A lone command that brings or takes many elements holds them too.
    d.f.Run(std::make_unique<TAddElementCommand>(d.f, Symbol(P(-50, 0), "C"), "", true));
    EXPECT_EQ(listener.released, 2);
    d.f.Run(std::make_unique<TDelElementCommand>(d.f, *d.b));
    EXPECT_EQ(listener.released, 3);
    // The listener is a local declared after d, so it is destroyed first; it is unsubscribed
    // before that happens.
    d.f.document.Notices().Unsubscribe(listener);
}
