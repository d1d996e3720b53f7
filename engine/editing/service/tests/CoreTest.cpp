// Adding, labels and the rule that nothing changes while editing is disabled.

#include "support/ServiceFixture.h"

#include "model/connectors/ConnectorSocketElement.h"
#include "model/document/AnnounceListener.h"
#include "model/geometry/TextMeasurer.h"
#include "model/grid/GridElement.h"
#include "model/ole/OleElement.h"

#include <functional>
#include <string>

using namespace zor;
using namespace zor::test;

namespace {

// Every text is 40 x 16 pixels at 4 pixels a millimetre.
class TFixedMeasurer final : public ITextMeasurer {
public:
    // A display scale of 1 and a fixed size keep label sizes independent of fonts and screens;
    // 0.25 world units per pixel gives the 4 pixels a millimetre.
    double GetDisplayScale() const override { return 1; }
    // Ignores font and text, so every label text measures 40 x 16 pixels, which is 10 x 4 world
    // units.
    TPoint MeasureText(const TCADFont&, const std::string&) override { return {40, 16}; }
    double PixelsToWorld(std::int32_t pixels) const override { return pixels * 0.25; }
};

TEST_F(ServiceTest, AddElementSelectsItAloneAndKeepsTheIdOfOneComingBack) {
    TElement* other = Put(Symbol(P(50, 0), "O"));
    Select({other});
    int announced = 0;
    // Counts announcements from the document's notices; the add must raise exactly one.
    TAnnounceListener notice(service->Document().Notices(), [&](TElement&) { ++announced; });
    // The element selected beforehand is dropped: afterwards the selection holds only the new one.
    TElement* added = service->AddElement(Plain(RectangleAround(P(0, 0), 2, 2)), "图形", false);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(service->Selection().Items(), std::vector<TElement*>{added});
    EXPECT_EQ(service->History().Command(0).GetCaption(), "添加图形");
    EXPECT_EQ(announced, 1);
    const std::int32_t id = added->GetID();
    // Undo takes the element out of the drawing but keeps the object among the removed elements,
    // so the pointer still refers to it.
    service->History().Undo();
    EXPECT_TRUE(service->RemovedElements().Contains(added));
    // Adding that same object again returns it, with the ID it had before the undo, back in the
    // drawing and selected alone.
    EXPECT_EQ(service->AddElement(*added, "", false), added);
    EXPECT_EQ(added->GetID(), id);
    EXPECT_TRUE(document.HoldsElement(added));
    EXPECT_EQ(service->Selection().Items(), std::vector<TElement*>{added});
}

TEST_F(ServiceTest, AddElementsIsOneStep) {
    std::vector<std::unique_ptr<TElement>> list;
    list.push_back(Plain(RectangleAround(P(0, 0), 2, 2)));
    list.push_back(Plain(RectangleAround(P(10, 0), 2, 2)));
    // Two elements added in one call give one history step with the add caption and are both
    // selected. One Undo removes both.
    service->AddElements(std::move(list), false);
    ASSERT_EQ(service->History().Count(), 1);
    EXPECT_EQ(service->History().Command(0).GetCaption(), "添加图形");
    EXPECT_EQ(document.GetElements().Count(), 2);
    EXPECT_EQ(service->Selection().Count(), 2);
    service->History().Undo();
    EXPECT_EQ(document.GetElements().Count(), 0);
}

// A label goes out of the drawing with its owner: one selected alone leaves
// the selection when Undo takes the pasted owner back.
TEST_F(ServiceTest, UndoOfAnAddTakesItsSelectedLabelOutOfTheSelection) {
    std::vector<std::unique_ptr<TElement>> list;
    list.push_back(Symbol(P(0, 0), "A"));
    service->AddElements(std::move(list), true);
    ASSERT_EQ(service->Selection().Count(), 1);
    // Label 0 of the one pasted symbol. Selecting it alone leaves its owner out of the selection.
    TElement* label = service->Selection().GetItem(0)->GetLabels().GetItem(0);
    Select({label});
    ASSERT_EQ(service->Selection().Items(), std::vector<TElement*>{label});
    // Undo removes the owner with its labels. The selection must drop the label too, or it would
    // hold an element that is no longer in the drawing.
    service->History().Undo();
    EXPECT_FALSE(document.HoldsElement(label));
    EXPECT_EQ(service->Selection().Count(), 0);
}

// Inside a join, the steps after a group join it while it is the last step
// done: Undo takes them back with it and Redo gives them again. A step made
// before the group, or after the join ended, stays a step of its own.
TEST_F(ServiceTest, StepsAfterAGroupInsideAJoinUndoWithIt) {
    TElement* owner = Put(Box(0, 0, 20, 10));
    const auto two = [this] {
        std::vector<std::unique_ptr<TElement>> list;
        list.push_back(Plain(RectangleAround(P(40, 0), 2, 2)));
        list.push_back(Plain(RectangleAround(P(50, 0), 2, 2)));
        return list;
    };
    // The outer join opens before any step, so the label added next stays a step of its own: no
    // group precedes it.
    service->BeginJoin();
    TElement* before = service->AddLabel(*owner, "Code", 0, "before");
    // The group step: two elements added in one call, the first of which is then read from the
    // selection.
    service->AddElements(two(), false);
    TElement* pasted = service->Selection().GetItem(0);
    service->BeginJoin();
    // The nested join's label and the K2 update come after the group while it is the last step
    // done, so both join it instead of making new steps.
    TElement* label = service->AddLabel(*pasted, "Code", 0, "K1");
    service->EndJoin();
    service->UpdateLabel(*label, "K2");
    // Once the outer join ends, this update is a new step. That makes three in all: the "before"
    // label, the group with its joined steps, and "after".
    service->EndJoin();
    service->UpdateLabel(*before, "after");
    ASSERT_EQ(service->History().Count(), 3);
    const auto bytes = Bytes();
    service->History().Undo();
    // The two undos remove "after" and then the group together with its joined label, leaving the
    // "before" label in place.
    service->History().Undo();
    EXPECT_FALSE(document.HoldsElement(pasted));
    EXPECT_FALSE(document.HoldsElement(label));
    EXPECT_TRUE(document.HoldsElement(before));
    service->History().Redo();
    service->History().Redo();
    // Redoing both gives back the exact stored drawing, K2 text included.
    EXPECT_EQ(Bytes(), bytes);
}

// A label given the text it shows already makes no step, whose Undo would
// show nothing; another text makes one.
TEST_F(ServiceTest, ALabelGivenItsOwnTextMakesNoStep) {
    TElement* owner = Put(Box(0, 0, 20, 10));
    TElement* label = service->AddLabel(*owner, "Code", 0, "K1");
    ASSERT_EQ(service->History().Count(), 1);
    const auto bytes = Bytes();
    // The same text makes no step and no change; a step here would undo to an identical state.
    service->UpdateLabel(*label, "K1");
    EXPECT_EQ(service->History().Count(), 1);
    EXPECT_EQ(Bytes(), bytes);
    service->UpdateLabel(*label, "K2");
    EXPECT_EQ(service->History().Count(), 2);
    // The one step made by the new text undoes back to the K1 snapshot.
    service->History().Undo();
    EXPECT_EQ(Bytes(), bytes);
}

TEST_F(ServiceTest, LabelsArePlacedAroundTheirOwner) {
    TFixedMeasurer measurer;
    document.SetTextMeasurer(&measurer);
    // Extent 0..20 wide, 0..10 high; a label is 11 x 5 (the text and 4 pixels).
    TElement* owner = Put(Box(0, 0, 20, 10));
    struct Case {
        int position;
        TCADPoint centre;
    };
    // Centres traced from the 0..20 by 0..10 extent and the 11 x 5 label. Positions 0, 1 and 2 sit
    // above the left, middle and right at y = 10 + 5/2 = 12.5. Position 3 sits right at x = 20 +
    // 11/2 = 25.5. Positions 4 to 6 sit below at y = -2.5, from right to left. Position 7 sits
    // left at x = -5.5. Positions 8 and 12 both land on the centre (10,5).
    const Case cases[] = {
        {0, P(0, 12.5)},  {1, P(10, 12.5)}, {2, P(20, 12.5)}, {3, P(25.5, 5)}, {4, P(20, -2.5)},
        {5, P(10, -2.5)}, {6, P(0, -2.5)},  {7, P(-5.5, 5)},  {8, P(10, 5)},   {12, P(10, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        TElement* label = service->AddLabel(*owner, "Name", c.position, "text");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetLabelOwner(), owner);
        ExpectPointNear(label->GetCenter(), c.centre);
        EXPECT_DOUBLE_EQ(CADRectWidth(label->GetRect()), 11);
        EXPECT_DOUBLE_EQ(CADRectHeight(label->GetRect()), 5);
    }
    // Ten adds give ten labels and ten separate history steps.
    EXPECT_EQ(owner->GetLabels().Count(), 10);
    EXPECT_EQ(service->History().Count(), 10);
    // A label has no labels of its own.
    EXPECT_EQ(service->AddLabel(*owner->GetLabels().GetItem(0), "Name", 0, "x"), nullptr);
    // The refused label records no step.
    EXPECT_EQ(service->History().Count(), 10);
    // Detaches the local measurer before it goes out of scope at the end of the test.
    document.SetTextMeasurer(nullptr);
}

TEST_F(ServiceTest, MoveToLayerAndTheSingleDrawingOrderRepaint) {
    TElement* a = Put(Box(0, 0, 10, 10));
    TElement* b = Put(Box(20, 0, 30, 10));
    int refreshes = 0;
    view.OnViewAfterRefresh = [&](TCADView*) { ++refreshes; };
    // Bringing a to the front puts it after b in layer 0's order, so later entries are in front.
    // The change repaints the view at least once.
    service->BringElementToFront(*a, true);
    EXPECT_EQ(LayerOrder(0), (std::vector<std::int32_t>{b->GetID(), a->GetID()}));
    EXPECT_GT(refreshes, 0);
    refreshes = 0;
    service->MoveElementToLayer(*b, 1);
    // The counter is reset first, so only the move to layer 1 is counted as repainting.
    EXPECT_EQ(b->GetLayer(), Layer(1));
    EXPECT_GT(refreshes, 0);
}

TEST_F(ServiceTest, NothingChangesWhileEditingIsDisabled) {
    TElement* a = Put(Symbol(P(0, 0), "A"));
    TElement* b = Put(Symbol(P(60, 20), "B"));
    TElement* c = Put(Symbol(P(120, 0), "C"));
    TConnectorElement* ab = Put(Connector({P(10, 0), P(30, 0), P(30, 20), P(50, 20)}));
    // Joins ab from a's point 1 to b's point 0, so the calls that touch connections have a
    // connection to change.
    TSampleDrawing::Attach(*ab, a, 1, b, 0);
    auto group = std::make_unique<TElement>();
    group->AddChild(Plain(RectangleAround(P(0, 50), 5, 5)));
    group->AddChild(Plain(RectangleAround(P(20, 50), 5, 5)));
    // A group of two rectangles, so UnCombination and the group reordering have a target.
    TElement* g = Put(std::move(group));
    const auto before = Bytes();
    const auto order = LayerOrder(0);
    service->SetEnabledEdit(false);

    // Every editing call must be refused: the calls that return an element give null, and
    // ConnectTo gives false.
    const std::vector<std::pair<const char*, std::function<void()>>> operations = {
        {"AddElement", [&] { EXPECT_EQ(service->AddElement(Box(0, 0, 1, 1), "", false), nullptr); }},
        {"AddElements",
         [&] {
             std::vector<std::unique_ptr<TElement>> list;
             list.push_back(Box(0, 0, 1, 1));
             service->AddElements(std::move(list), false);
         }},
        {"Delete", [&] { service->Delete(); }},
        {"AddLabel", [&] { EXPECT_EQ(service->AddLabel(*a, "N", 0, "t"), nullptr); }},
        {"DeleteLabel", [&] { service->DeleteLabel(*a, *a->GetLabels().GetItem(0)); }},
        {"UpdateLabel", [&] { service->UpdateLabel(*a->GetLabels().GetItem(0), "new"); }},
        {"AddConnectionPoint", [&] { service->AddConnectionPoint(*a, P(1, 1)); }},
        {"UpdateConnectionPoint", [&] { service->UpdateConnectionPoint(*a, 0, P(1, 1)); }},
        {"MoveElementToLayer", [&] { service->MoveElementToLayer(*a, 1); }},
        {"AlignElement", [&] { service->AlignElement(aeLeft); }},
        {"SameSize", [&] { service->SameSize(ssWidth); }},
        {"SpaceElement", [&] { service->SpaceElement(seHorizontal); }},
        {"Rotate", [&] { service->Rotate(90); }},
        {"Mirror", [&] { service->Mirror(1, 0); }},
        {"Inching", [&] { service->Inching(P(1, 1)); }},
        {"Combination", [&] { service->Combination(); }},
        {"UnCombination", [&] { service->UnCombination(1); }},
        {"BringElementsToFront",
         [&] {
             service->BringElementsToFront({a, b}, true);
         }},
        {"BringElementToFront", [&] { service->BringElementToFront(*a, true); }},
        {"SendElementsToBack",
         [&] {
             service->SendElementsToBack({g, c}, true);
         }},
        {"SendElementToBack", [&] { service->SendElementToBack(*g, true); }},
        {"ConnectTo", [&] { EXPECT_FALSE(service->ConnectTo(*ab, *c, 0, true)); }},
        {"DrawConnector", [&] { EXPECT_EQ(service->DrawConnector(P(0, 0), P(10, 10)), nullptr); }},
        {"DrawConnectorSocket", [&] { EXPECT_EQ(service->DrawConnectorSocket(P(0, 0)), nullptr); }},
        {"DrawElementListGrid", [&] { EXPECT_EQ(service->DrawElementListGrid(P(0, 0)), nullptr); }},
        {"DrawOleElement", [&] { EXPECT_EQ(service->DrawOleElement(P(0, 0)), nullptr); }},
    };
    for (const auto& [name, operation] : operations) {
        SCOPED_TRACE(name);
        // Reselecting all four before each call keeps a call that cleared the selection from
        // letting the next call pass on an empty selection.
        Select({a, b, c, g});
        operation();
        EXPECT_EQ(service->History().Count(), 0);
        EXPECT_EQ(Bytes(), before);
        EXPECT_EQ(LayerOrder(0), order);
    }
    // No refused call left an element among the removed ones.
    EXPECT_EQ(service->RemovedElements().Count(), 0);
}

TEST_F(ServiceTest, SnappingMovedElementsLeavesTheirCaptureFlagsAsTheyWere) {
    TElement* a = Put(Symbol(P(0, 0), "A"));
    TElement* b = Put(Symbol(P(40, 0), "B"));
    b->SetCapture(false);
    Select({a, b});
    TCADPoint offset = P(19.7, 0.1);
    // Snapping must leave the capture flags as they were: a keeps true, and b, switched off
    // beforehand, stays false.
    service->SnapElements({a, b}, offset);
    EXPECT_TRUE(a->GetCapture());
    EXPECT_FALSE(b->GetCapture());
}

} // namespace
