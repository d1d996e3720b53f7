// Aligning, sizing, spacing, drawing order and ungrouping: each a table of
// cases, each operation one undo step that undo takes back.

#include "support/ServiceFixture.h"

#include "model/grid/GridElement.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

using namespace zor;
using namespace zor::test;

namespace {

class ArrangeTest : public ServiceTest {
protected:
    // Runs an operation on a fresh drawing of boxes (left, bottom, right, top)
    // and answers their extents after it; checks that it is one undo step.
    std::vector<TCADRect> After(const std::vector<TCADRect>& boxes, const std::function<void()>& operation,
                                int steps = 1) {
        Restart();
        elements.clear();
        for (const TCADRect& r : boxes)
            elements.push_back(Put(Box(r.Left, r.Bottom, r.Right, r.Top)));
        Select(elements);
        const auto before = Bytes();
        operation();
        EXPECT_EQ(service->History().Count(), steps);
        std::vector<TCADRect> result;
        for (TElement* element : elements)
            result.push_back(element->GetRect());
        service->History().Undo();
        EXPECT_EQ(Bytes(), before);
        service->History().Redo();
        return result;
    }

    static TCADRect R(double left, double bottom, double right, double top) { return {left, top, right, bottom}; }

    static void ExpectRects(const std::vector<TCADRect>& got, const std::vector<TCADRect>& expected) {
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(got[i].Left, expected[i].Left, 1e-9);
            EXPECT_NEAR(got[i].Bottom, expected[i].Bottom, 1e-9);
            EXPECT_NEAR(got[i].Right, expected[i].Right, 1e-9);
            EXPECT_NEAR(got[i].Top, expected[i].Top, 1e-9);
        }
    }

    // On a drawing with a nudge undone (a step to redo), the operation on the
    // element put makes an undo step exactly where it changes the drawing;
    // one that does not leaves the step to redo.
    void ExpectAStepOnlyOnAChange(const std::function<TElement*()>& put, const std::function<void()>& operation,
                                  bool changes) {
        Restart();
        TElement* box = Put(Box(20, 0, 30, 10));
        TElement* shape = put();
        Select({box});
        service->Inching(P(1, 0));
        service->History().Undo();
        Select({shape});
        const auto before = Bytes();
        const std::int32_t done = service->History().CurrentIndex();
        operation();
        EXPECT_EQ(Bytes() != before, changes);
        EXPECT_EQ(service->History().CurrentIndex(), changes ? done + 1 : done);
        EXPECT_EQ(service->History().NothingToRedo(), changes) << "the nudge is still there to redo";
    }

    // The same on a shape of those points.
    void ExpectAStepOnlyOnAChange(const TCADArrayPoint& points, const std::function<void()>& operation, bool changes) {
        ExpectAStepOnlyOnAChange([&] { return Put(Plain(Shape<TPolyLineGeometry>(points))); }, operation, changes);
    }

    std::vector<TElement*> elements;
};

TEST_F(ArrangeTest, Align) {
    const std::vector<TCADRect> boxes = {R(10, 0, 20, 10), R(20, 5, 24, 9), R(30, -4, 40, 2)};
    struct Case {
        TxAlignElement mode;
        std::vector<TCADRect> expected;
    };
    const Case cases[] = {
        {aeTop, {R(10, 0, 20, 10), R(20, 6, 24, 10), R(30, 4, 40, 10)}},
        {aeBottom, {R(10, -4, 20, 6), R(20, -4, 24, 0), R(30, -4, 40, 2)}},
        {aeLeft, {R(10, 0, 20, 10), R(10, 5, 14, 9), R(10, -4, 20, 2)}},
        {aeRight, {R(30, 0, 40, 10), R(36, 5, 40, 9), R(30, -4, 40, 2)}},
        {aeHorizontalClient, {R(20, 0, 30, 10), R(23, 5, 27, 9), R(20, -4, 30, 2)}},
        {aeVerticalClient, {R(10, -2, 20, 8), R(20, 1, 24, 5), R(30, 0, 40, 6)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ExpectRects(After(boxes, [&] { service->AlignElement(c.mode); }), c.expected);
        // Every selected element has its command, also one that stays.
        EXPECT_EQ(service->History().Command(0).GetCaption(), "对齐图形");
    }
    // Aligned already: nothing moves, and no undo step changes nothing.
    After({R(10, 0, 20, 10), R(10, 5, 14, 9)}, [&] { service->AlignElement(aeLeft); }, 0);
}

// Align moves neither a parts list not laid out (no extent: the selection's
// bounds leave it out) nor a connector (it follows its ends): beside a box
// that stays, aligning one would make an undo step that moves nothing.
TEST_F(ArrangeTest, AlignLeavesOutWhatItDoesNotMove) {
    const std::pair<const char*, std::function<TElement*()>> others[] = {
        {"a parts list without extent", [&] { return Put(std::make_unique<TGridElement>(&document)); }},
        {"a connector within the box, off its edges and centre",
         [&] { return service->DrawConnector(P(12, 2), P(14, 4)); }},
    };
    for (const auto& [what, put] : others)
        for (const TxAlignElement mode : {aeTop, aeBottom, aeLeft, aeRight, aeHorizontalClient, aeVerticalClient}) {
            SCOPED_TRACE(what);
            SCOPED_TRACE(mode);
            Restart();
            TElement* box = Put(Box(10, 0, 20, 10));
            TElement* other = put();
            ASSERT_NE(other, nullptr);
            service->History().Clear();
            Select({box, other});
            const auto before = Bytes();
            service->AlignElement(mode);
            EXPECT_EQ(service->History().Count(), 0);
            EXPECT_EQ(Bytes(), before);
        }
    // Beside two boxes, they align as without it.
    Restart();
    TElement* box = Put(Box(10, 0, 20, 10));
    TElement* other = Put(Box(30, 5, 34, 9));
    Select({box, Put(std::make_unique<TGridElement>(&document)), other});
    service->AlignElement(aeLeft);
    EXPECT_EQ(service->History().Count(), 1);
    EXPECT_EQ(other->GetRect().Left, 10);
}

TEST_F(ArrangeTest, Spacing) {
    // The first and the last stay; the gap is shared out evenly.
    ExpectRects(After({R(50, 0, 60, 5), R(0, 0, 10, 5), R(12, 0, 22, 5)}, [&] { service->SpaceElement(seHorizontal); }),
                {R(50, 0, 60, 5), R(0, 0, 10, 5), R(25, 0, 35, 5)});
    // Vertically it stacks upwards from the lowest.
    ExpectRects(After({R(0, 0, 5, 10), R(0, 12, 5, 22), R(0, 50, 5, 60)}, [&] { service->SpaceElement(seVertical); }),
                {R(0, 0, 5, 10), R(0, 25, 5, 35), R(0, 50, 5, 60)});
    // Spaced evenly already: no undo step.
    After(
        {R(0, 0, 10, 5), R(25, 0, 35, 5), R(50, 0, 60, 5)}, [&] { service->SpaceElement(seHorizontal); }, 0);
    // Two elements give nothing to space.
    After(
        {R(0, 0, 5, 10), R(0, 12, 5, 22)}, [&] { service->SpaceElement(seHorizontal); }, 0);
}

TEST_F(ArrangeTest, SameSize) {
    struct Case {
        const char* name;
        TxSameSizeType mode;
        std::vector<TCADRect> boxes;
        std::vector<TCADRect> expected;
        int steps;
    };
    const Case cases[] = {
        {"width about the centre",
         ssWidth,
         {R(0, 0, 40, 10), R(100, 0, 120, 4)},
         {R(0, 0, 40, 10), R(90, 0, 130, 4)},
         1},
        {"height", ssHeight, {R(0, 0, 40, 10), R(100, 0, 120, 4)}, {R(0, 0, 40, 10), R(100, -3, 120, 7)}, 1},
        {"a vertical line has no width to scale",
         ssWidth,
         {R(0, 0, 40, 10), R(5, 0, 5, 20)},
         {R(0, 0, 40, 10), R(5, 0, 5, 20)},
         0},
        {"of that height already: no step that changes nothing",
         ssHeight,
         {R(0, 0, 40, 10), R(100, 5, 120, 15)},
         {R(0, 0, 40, 10), R(100, 5, 120, 15)},
         0},
        {"nor has a reference of no height",
         ssHeight,
         {R(0, 3, 40, 3), R(5, 0, 9, 20)},
         {R(0, 3, 40, 3), R(5, 0, 9, 20)},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectRects(After(
                        c.boxes, [&] { service->SameSize(c.mode); }, c.steps),
                    c.expected);
    }
    // A locked width stays.
    After(
        {R(0, 0, 40, 10), R(100, 0, 120, 4)}, [] {}, 0);
    elements[1]->SetLockWidth(true);
    service->SameSize(ssWidth);
    EXPECT_DOUBLE_EQ(CADRectWidth(elements[1]->GetRect()), 20);
}

TEST_F(ArrangeTest, DrawingOrderOfSeveralInOneLayer) {
    struct Case {
        const char* name;
        bool front;
        bool toEnd;
        std::vector<int> moved;
        std::vector<int> order;
    };
    const Case cases[] = {
        {"A and B to the front", true, true, {0, 1}, {2, 3, 0, 1}},
        {"B and A to the front", true, true, {1, 0}, {2, 3, 0, 1}},
        {"A and B one step forward", true, false, {0, 1}, {2, 0, 1, 3}},
        {"C and D to the back", false, true, {2, 3}, {2, 3, 0, 1}},
        {"C and D one step back", false, false, {2, 3}, {0, 2, 3, 1}},
        {"the last to the front: nothing", true, true, {3}, {0, 1, 2, 3}},
        // One at its place already: the others do not jump over it.
        {"A and C to the back", false, true, {0, 2}, {0, 2, 1, 3}},
        {"B and D one step forward", true, false, {1, 3}, {0, 2, 1, 3}},
        // Together where they go already: nothing.
        {"A and B to the back: nothing", false, true, {1, 0}, {0, 1, 2, 3}},
        {"C and D to the front: nothing", true, true, {2, 3}, {0, 1, 2, 3}},
        {"A and B one step back: nothing", false, false, {0, 1}, {0, 1, 2, 3}},
        {"C and D one step forward: nothing", true, false, {3, 2}, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::int32_t> ids;
        std::vector<std::int32_t> expected;
        After(
            {R(0, 0, 1, 1), R(2, 0, 3, 1), R(4, 0, 5, 1), R(6, 0, 7, 1)},
            [&] {
                std::vector<TElement*> moved;
                for (int i : c.moved)
                    moved.push_back(elements[static_cast<std::size_t>(i)]);
                if (c.front)
                    service->BringElementsToFront(moved, c.toEnd);
                else
                    service->SendElementsToBack(moved, c.toEnd);
                for (int i : c.order)
                    expected.push_back(elements[static_cast<std::size_t>(i)]->GetID());
                ids = LayerOrder(0);
            },
            c.order == std::vector<int>{0, 1, 2, 3} ? 0 : 1);
        EXPECT_EQ(ids, expected);
    }
}

TEST_F(ArrangeTest, UngroupHonoursTheSymbolLock) {
    struct Case {
        bool lock;
        int index;
        bool symbolBreaks;
    };
    const Case cases[] = {{true, 0, false}, {true, 1, true}, {false, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lock << " " << c.index);
        Restart();
        TElement* symbol = Put(Symbol(P(0, 0), "S"));
        auto group = std::make_unique<TElement>();
        group->AddChild(Plain(RectangleAround(P(0, 50), 5, 5)));
        group->AddChild(Plain(RectangleAround(P(20, 50), 5, 5)));
        TElement* plain = Put(std::move(group));
        TElement* box = Put(Box(0, 0, 1, 1));
        Select({symbol, plain, box});
        service->SetLockElementGroup(c.lock);
        service->UnCombination(c.index);
        EXPECT_EQ(service->History().Count(), 1);
        EXPECT_FALSE(document.HoldsElement(plain));
        EXPECT_EQ(document.HoldsElement(symbol), !c.symbolBreaks);
        service->History().Undo();
        EXPECT_TRUE(document.HoldsElement(plain));
        EXPECT_TRUE(document.HoldsElement(symbol));
    }
}

TEST_F(ArrangeTest, TurnsAndMirrorsLeaveConnectorsToTheirEnds) {
    // Only connectors selected: nothing to turn or mirror.
    TConnectorElement* c = Put(Connector({P(0, 0), P(10, 0)}));
    Select({c});
    service->Rotate(90);
    service->Mirror(1, 1);
    EXPECT_EQ(service->History().Count(), 0);
    // Both switches flip upside down only.
    Restart();
    TElement* hook = Put(Plain(Shape<TPolyLineGeometry>({P(0, 0), P(10, 0), P(10, 4)})));
    Select({hook});
    service->Mirror(1, 1);
    EXPECT_EQ(service->History().Command(0).GetCaption(), "镜像");
    TCADArrayPoint points = static_cast<TSimpleGeometry*>(hook->GetGeometry())->GetPointArray();
    PointsToAbsolute(points);
    ExpectPoints(points, {P(0, 4), P(10, 4), P(10, 0)});
    ExpectRects(After({R(0, 0, 10, 10)}, [&] { service->Inching(P(2, -1)); }), {R(2, -1, 12, 9)});
    ExpectRects(After({R(0, 0, 10, 4)}, [&] { service->Rotate(90); }), {R(3, -3, 7, 7)});
}

} // namespace

namespace {

// A mirror that leaves the drawing as it was (a shape that is its own mirror
// image, or no axis named) makes no undo step: an Undo that shows nothing,
// and the Redo that step would have thrown away.
TEST_F(ArrangeTest, AMirrorThatChangesNothingMakesNoUndoStep) {
    struct Case {
        const char* what;
        TCADArrayPoint points;
        int horizontal;
        int vertical;
        bool changes;
    };
    const Case cases[] = {
        {"a level line upside down", {P(0, 0), P(10, 0)}, 0, 1, false},
        {"a level line left to right, its ends swapped", {P(0, 0), P(10, 0)}, 1, 0, true},
        {"a V upside down", {P(0, 4), P(5, 0), P(10, 4)}, 0, 1, true},
        {"no axis", {P(0, 0), P(10, 4)}, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectAStepOnlyOnAChange(c.points, [&] { service->Mirror(c.horizontal, c.vertical); }, c.changes);
    }
    // A parts list is laid out afresh after the change, from the top left
    // corner of its extent, which a mirror keeps.
    for (const auto& [horizontal, vertical] : {std::pair{1, 0}, std::pair{0, 1}}) {
        SCOPED_TRACE("a parts list");
        const auto listed = [&]() -> TElement* {
            Put(Symbol(P(0, 30), "A"))->GetProperties().SetValue("Name", com::Variant::FromString(u"A1"));
            return service->DrawElementListGrid(P(40, 50));
        };
        ExpectAStepOnlyOnAChange(listed, [&] { service->Mirror(horizontal, vertical); }, false);
    }
}

// A nudge that leaves the drawing as it was (the shape lies so far out that
// a unit is lost in its coordinates' rounding, as a damaged file may put it)
// makes no undo step either.
TEST_F(ArrangeTest, ANudgeThatMovesNothingMakesNoUndoStep) {
    struct Case {
        const char* what;
        TCADArrayPoint points;
        TCADPoint offset;
        bool changes;
    };
    const Case cases[] = {
        {"a line near the origin, across", {P(0, 0), P(10, 0)}, P(1, 0), true},
        {"a line far out, across", {P(1e300, 0), P(2e300, 0)}, P(1, 0), false},
        {"a line far out, up", {P(1e300, 0), P(2e300, 0)}, P(0, 1), true},
        {"a line reaching far out from the origin, across", {P(0, 0), P(1e300, 0)}, P(1, 0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectAStepOnlyOnAChange(c.points, [&] { service->Inching(c.offset); }, c.changes);
    }
}

} // namespace
