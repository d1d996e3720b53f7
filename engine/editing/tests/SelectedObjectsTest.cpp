/*
 * Tests how TSelectedObjects, reached through the sample drawing's fixture, decides what may be
 * selected and keeps its state in step with the drawing. Each test builds a fresh TSampleDrawing,
 * changes the selection through Add, AddElements, Remove and Clear, and checks the items, the
 * change notices, the grip frames, the bounds and the painter's counters. Later tests check that
 * frames kept between refreshes still trace elements that were moved or edited behind the
 * selection's back. They also check that a notice comes only once the state is whole, even when
 * its handler changes the selection again.
 */
#include "support/SampleDrawing.h"

#include "model/elements/GeometryTransform.h"
#include "model/styles/ComplexStyle.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace zor;
using namespace zor::test;

namespace {

using Elements = std::vector<TElement*>;

} // namespace

TEST(SelectedObjects, WhatMayBeSelected) {
    TSampleDrawing d;
    TSelectedObjects& s = d.f.selection;
    // A shape that is present in the document but hidden, used to show that visibility alone makes
    // an element unselectable.
    TElement* hidden = d.f.Put(Plain(RectangleAround(P(0, 0), 1, 1)));
    hidden->SetVisible(false);
    auto* uncatchable = d.f.Put(Plain(RectangleAround(P(0, 0), 1, 1)));
    // Both the kind and the capture flag are set, so this case is refused through the capture flag
    // of a non-connector.
    uncatchable->SetKind(etElement);
    uncatchable->SetCapture(false);
    // The connector is made hidden and uncatchable on purpose: the last case expects it to stay
    // selectable all the same.
    d.hanging->SetVisible(false);
    d.hanging->SetCapture(false);
    const struct {
        const char* what;
        TElement* element;
        bool selectable;
    } cases[] = {
        {"none", nullptr, false},
        {"a group", d.a, true},
        {"a member of a group", d.Child(d.a, 0), false},
        {"a label, its owner not selected", d.LabelOf(d.b), true},
        {"a hidden shape", hidden, false},
        {"an uncatchable symbol", uncatchable, false},
        {"a connector is not asked for its flags", d.hanging, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s.CanSelect(c.element), c.selectable) << c.what;
    // Add answers the new item's index, or -1 when the element is refused; a member of a group is
    // refused just as CanSelect says.
    EXPECT_EQ(s.Add(d.Child(d.a, 0)), -1);

    // A label is refused while its owner is selected; the owner is not
    // refused while its label is.
    EXPECT_EQ(s.Add(d.b), 0);
    // Refused because the owner b is already in the selection.
    EXPECT_EQ(s.Add(d.LabelOf(d.b)), -1);
    s.Clear();
    EXPECT_EQ(s.Add(d.LabelOf(d.b)), 0);
    // The index is 1 because items are appended after the label, which sits at 0.
    EXPECT_EQ(s.Add(d.b), 1);
    EXPECT_EQ(s.Add(d.b), -1) << "selected already";
}

TEST(SelectedObjects, AddingAListTakesItBackwardsAndALabelOnlyAlone) {
    TSampleDrawing d;
    TSelectedObjects& s = d.f.selection;
    int notices = 0;
    s.OnChange = [&](TSelectedObjects&) { ++notices; };
    // The list is taken from last to first, so {a, b, text} ends up as {text, b, a}, and the whole
    // list gives one notice.
    s.AddElements({d.a, d.b, d.text});
    EXPECT_EQ(s.Items(), (Elements{d.text, d.b, d.a}));
    EXPECT_EQ(notices, 1);
    s.Clear();
    s.AddElements({d.LabelOf(d.a)});
    EXPECT_EQ(s.Items(), Elements{d.LabelOf(d.a)});
    s.Clear();
    // In a list of several elements the label is dropped and b's member is refused, so only the
    // line is kept.
    s.AddElements({d.LabelOf(d.a), d.line, d.Child(d.b, 0)});
    EXPECT_EQ(s.Items(), Elements{d.line});
    // Notices so far: 1 from the first list, 2 after Clear, 3 from the lone label, 4 after Clear
    // and 5 from the last list.
    EXPECT_EQ(notices, 5);
    s.Clear();
    s.Clear();
    // The first Clear gives notice 6; the second finds nothing selected and gives none.
    EXPECT_EQ(notices, 6) << "clearing an empty selection tells nothing";
}

TEST(SelectedObjects, HeldUpdatesRebuildTheFramesOnceButEveryChangeIsTold) {
    TSampleDrawing d;
    TSelectedObjects& s = d.f.selection;
    int notices = 0;
    s.OnChange = [&](TSelectedObjects&) { ++notices; };
    const int repaints = d.f.painter.repaints;
    // While the update is held, each Add and Remove still sends its notice, but the frames are not
    // rebuilt and nothing is repainted.
    s.BeginUpdate();
    s.Add(d.a);
    s.Add(d.b);
    s.Remove(d.a);
    EXPECT_EQ(notices, 3);
    EXPECT_EQ(d.f.painter.repaints, repaints);
    EXPECT_TRUE(s.GripFrames().empty());
    // Ending the update rebuilds the frames once and repaints once, giving a single frame for b,
    // the only item left.
    s.EndUpdate();
    EXPECT_EQ(d.f.painter.repaints, repaints + 1);
    EXPECT_EQ(s.GripFrames().size(), 1u);
}

TEST(SelectedObjects, FramesBoundsAndHighlight) {
    TSampleDrawing d;
    TSelectedObjects& s = d.f.selection;
    s.Add(d.line);
    s.Add(d.r);
    // Frames follow the order of the items: the line's frame at 0, r's at 1.
    ASSERT_EQ(s.GripFrames().size(), 2u);
    // A line's frame is a dotted lime copy of it; a box's a rectangle over its extent.
    const TElement& lineFrame = *s.GripFrames()[0];
    EXPECT_EQ(lineFrame.GetGeometry()->GeometryType(), gtPolyLine);
    EXPECT_TRUE(CADRectsEqual(lineFrame.GetRect(), d.line->GetRect()));
    const TLineStyleProperties& pen = lineFrame.GetStyle()->GetLineProperties();
    EXPECT_EQ(pen.GetColor(), 65280);
    EXPECT_EQ(pen.GetLineType(), 1);
    const TElement& boxFrame = *s.GripFrames()[1];
    EXPECT_EQ(boxFrame.GetGeometry()->GeometryType(), gtRectangle);
    EXPECT_TRUE(CADRectsEqual(boxFrame.GetRect(), d.r->GetRect()));

    // The expected bounds are the union of both elements' extents.
    TCADRect both{};
    UnionCADRect(both, d.line->GetRect(), d.r->GetRect());
    EXPECT_TRUE(CADRectsEqual(s.Bounds(), both));

    // Two frames, then the highlight, then a lone label's owner.
    const int frames = d.f.painter.frames;
    s.SetHighlighted(d.text);
    s.DrawMarks();
    EXPECT_EQ(d.f.painter.frames, frames + 3);
    s.Clear();
    // Clear also drops the highlighted element.
    EXPECT_EQ(s.GetHighlighted(), nullptr);
    s.Add(d.LabelOf(d.a));
    EXPECT_EQ(d.f.painter.frames, frames + 3 + 2) << "the label's frame and its owner's outline";
}

// Frames are kept from one refresh to the next: each must still lie over
// its own element after elements moved, came and went.
TEST(SelectedObjects, EveryRefreshPutsEachFrameOverItsElement) {
    TSampleDrawing d;
    TSelectedObjects& s = d.f.selection;
    // The frames fit when there is one frame per item and the frame at each index covers the same
    // extent as the item at that index.
    const auto framesFit = [&] {
        if (s.GripFrames().size() != s.Items().size())
            return false;
        for (std::size_t i = 0; i < s.Items().size(); ++i)
            if (!CADRectsEqual(s.GripFrames()[i]->GetRect(), s.Items()[i]->GetRect()))
                return false;
        return true;
    };
    s.AddElements({d.a, d.line, d.r});
    ASSERT_TRUE(framesFit());
    // r and the line are moved directly by (7, -3), so the selection is not told; the following
    // Remove must still refresh their frames.
    TGeometryTransform transform;
    transform.Reset();
    transform.Translate(7, -3);
    transform.TransformElement(*d.r, false, true, true);
    transform.TransformElement(*d.line, false, true, true);
    s.Remove(d.a);
    EXPECT_TRUE(framesFit()) << "moved, one gone";
    s.Add(d.b);
    s.Add(d.text);
    EXPECT_TRUE(framesFit()) << "two more";
    // The frame is looked up by the line's index, since frames share the items' order.
    EXPECT_EQ(s.GripFrames()[static_cast<std::size_t>(s.IndexOf(d.line))]->GetGeometry()->GeometryType(), gtPolyLine) << "a line's frame stays a copy of it";
}

// A line's mark serves again while the drawing has not changed; a change
// the drawing was not told of must still reach the mark.
TEST(SelectedObjects, AKeptLineMarkTracesItsLineAfterEveryChange) {
    TSampleDrawing d;
    TSelectedObjects& s = d.f.selection;
    // A style is ensured on the line so the arrow-size change below has a style to change.
    if (!d.line->GetStyle())
        d.line->SetStyle(std::make_unique<TComplexStyle>());
    // The point array is returned by reference, so the changes below edit the element in place
    // without any notice to the drawing.
    const auto points = [](TElement* e) -> TCADArrayPoint& {
        return static_cast<TSimpleGeometry*>(e->GetGeometry())->GetPointArray();
    };
    // A mark traces its element when it has the same points, the same angle and, where the element
    // has a style, the same arrow size.
    const auto expectTraced = [&](TElement* e) {
        const TElement& mark = *s.GripFrames()[static_cast<std::size_t>(s.IndexOf(e))];
        const TCADArrayPoint& traced = static_cast<const TSimpleGeometry*>(mark.GetGeometry())->GetPointArray();
        ASSERT_EQ(traced.size(), points(e).size());
        for (std::size_t k = 0; k < traced.size(); ++k) {
            EXPECT_EQ(traced[k].X, points(e)[k].X);
            EXPECT_EQ(traced[k].Y, points(e)[k].Y);
        }
        EXPECT_EQ(mark.GetAngle(), e->GetAngle());
        if (e->GetStyle()) {
            EXPECT_EQ(mark.GetStyle()->GetLineProperties().GetArrowSize(), e->GetStyle()->GetLineProperties().GetArrowSize());
        }
    };
    s.AddElements({d.line, d.ab});
    const struct {
        const char* what;
        std::function<void()> change;
    } routes[] = {
        {"nothing", [] {}},
        {"a point moved in place", [&] { points(d.line)[1].X += 5; }},
        {"a connector's bend moved", [&] { points(d.ab)[1].Y -= 4; }},
        {"arrow heads resized", [&] { d.line->GetStyle()->GetLineProperties().SetArrowSize(7); }},
        {"turned", [&] { d.line->SetAngle(30); }},
    };
    // The changes pile up from one route to the next; adding and removing b forces a refresh,
    // after which both marks must match their elements.
    for (const auto& route : routes) {
        SCOPED_TRACE(route.what);
        route.change();
        s.Add(d.b);
        s.Remove(d.b);
        expectTraced(d.line);
        expectTraced(d.ab);
    }
}

TEST(SelectedObjects, ANoticeComesOnceTheSelectionIsWholeAndAHandlerMayCallBack) {
    TSampleDrawing d;
    TSelectedObjects& s = d.f.selection;
    std::vector<std::string> seen;
    // The handler records what the sender holds when the notice comes and, the first time only one
    // item other than b is selected, adds b from inside the notice.
    s.OnChange = [&](TSelectedObjects& sender) {
        seen.push_back(std::to_string(sender.Count()) + " items, " + std::to_string(sender.GripFrames().size()) +
                       " frames, bounds " + (IsCADRectEmpty(sender.Bounds()) ? "empty" : "set"));
        if (sender.Count() == 1 && !sender.Contains(d.b))
            sender.Add(d.b);
    };
    s.Add(d.a);
    // Two notices: the one for a, and the one for the nested Add of b; both already see frames and
    // bounds matching their item counts.
    EXPECT_EQ(seen, (std::vector<std::string>{"1 items, 1 frames, bounds set", "2 items, 2 frames, bounds set"}));
    seen.clear();
    s.Remove(d.b);
    s.Clear();
    // After Remove and Clear the last notice sees no items, no frames and empty bounds.
    EXPECT_EQ(seen.back(), "0 items, 0 frames, bounds empty");
}

TEST(SelectedObjects, ThePickedConnectionPointBelongsToTheFirstElementOnly) {
    TSampleDrawing d;
    TSelectedObjects& s = d.f.selection;
    s.Add(d.a);
    s.SetSelectedConnectionPoint(1);
    EXPECT_EQ(s.GetSelectedConnectionPoint(), 1);
    s.Add(d.b);
    EXPECT_EQ(s.GetSelectedConnectionPoint(), 1) << "the first element stays";
    s.Remove(d.a);
    // Once a is removed, b comes first, so the picked point no longer applies and is reset to -1.
    EXPECT_EQ(s.GetSelectedConnectionPoint(), -1) << "another element came first";
    s.Clear();
    s.Add(d.r);
    s.SetSelectedConnectionPoint(4);
    // Asking for a point that r lacks leaves no point picked.
    EXPECT_EQ(s.GetSelectedConnectionPoint(), -1) << "R has one point only";
}
