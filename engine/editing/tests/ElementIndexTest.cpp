/*
 * Checks that the document's element index gives the same answers as walking every element. Two
 * views of one document are compared, one plain and one with UseIndex, and capture and snap
 * results must match for random probes over random drawings, including after edits made only
 * through commands. A further test checks that the index kept up to date through notices holds the
 * same reach and extent as one built afresh. The last test checks PlaceIn, which returns the first
 * index of an element in a given list, so that the answers for two lists sharing elements stay
 * separate.
 */
#include "FixedView.h"
#include "support/SampleDrawing.h"

#include "editing/capture/CADCaptureService.h"
#include "editing/commands/AddElementCommand.h"
#include "editing/commands/DelElementCommand.h"
#include "editing/commands/TransformElementCommand.h"
#include "editing/history/CommandGroup.h"
#include "editing/snap/SnapService.h"

#include "model/connectors/CADConnectorLine.h"
#include "model/document/ElementIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

using namespace zor;
using namespace zor::test;

namespace {

// A drawing of symbols with labels and connection points, lines, boxes,
// circles and connectors on two layers, with some members of groups.
void Scatter(TEditFixture& f, std::mt19937& random, int count) {
    // Element centres fall in [-100, 100], and shape sizes in [0.5, 8].
    std::uniform_real_distribution<double> at(-100, 100);
    std::uniform_real_distribution<double> size(0.5, 8);
    for (int i = 0; i < count; ++i) {
        const TCADPoint c = P(at(random), at(random));
        // Every fifth element goes on layer 1, so both layers are searched.
        const int layer = i % 5 == 0 ? 1 : 0;
        // The kind cycles with i % 4: a symbol, a short horizontal polyline, a box with one extra
        // connection point, and a circle.
        switch (i % 4) {
        case 0: f.Put(Symbol(c, "S"), layer); break;
        case 1: f.Put(Plain(Shape<TPolyLineGeometry>({c, P(c.X + size(random), c.Y)})), layer); break;
        case 2: {
            auto box = Plain(RectangleAround(c, size(random), size(random)));
            box->GetConnectionPoints().Add(P(size(random), 0));
            f.Put(std::move(box), layer);
            break;
        }
        default: {
            auto circle = std::make_unique<TCircleGeometry>();
            circle->SetPointArray({c, P(size(random), 0)});
            f.Put(Plain(std::move(circle)), layer);
        }
        }
    }
}

// Both views look at the same document and only one of them uses the index, so any difference in
// the answers comes from the index.
struct TBothWays {
    explicit TBothWays(TEditFixture& f) : walking(&f.document), indexed(&f.document) { indexed.UseIndex(); }
    TFixedView walking;
    TFixedView indexed;
};

// Probes are drawn from [-110, 110], wider than the drawing, so some of them fall outside it. Each
// probe is checked for element capture in both collect modes, for point capture, and for a snap
// with every mode turned on.
void ExpectSameAnswers(TBothWays& views, std::mt19937& random, int probes) {
    std::uniform_real_distribution<double> at(-110, 110);
    TCADCaptureService capture;
    capture.SetAperture(12);
    for (int i = 0; i < probes; ++i) {
        const TCADPoint p = P(at(random), at(random));
        TPointGeometry probe;
        probe.SetPointArray({p});
        for (const bool all : {false, true}) {
            capture.SetCollectAll(all);
            std::vector<TElement*> walked, found;
            capture.CaptureElements(&probe, views.walking, nullptr, walked);
            capture.CaptureElements(&probe, views.indexed, nullptr, found);
            // ASSERT stops at the first mismatch and prints the probe's coordinates.
            ASSERT_EQ(found, walked) << "at (" << p.X << ", " << p.Y << ")";
        }
        TCapturedElement walkedPoint, foundPoint;
        EXPECT_EQ(capture.CapturePoint(p, views.indexed, &foundPoint),
                  capture.CapturePoint(p, views.walking, &walkedPoint));
        EXPECT_EQ(foundPoint.Element, walkedPoint.Element);
        EXPECT_EQ(foundPoint.Index, walkedPoint.Index);

        TSnapService walkingSnap(views.walking), indexedSnap(views.indexed);
        for (TSnapService* snap : {&walkingSnap, &indexedSnap}) {
            // 0xffff turns on every snap mode. Every kind gets an aperture of 10, and the
            // millimetre kind gets 255.
            snap->SetMode(0xffff);
            for (int kind = 0; kind < kSnapKinds; ++kind)
                snap->SetAperture(kind, 10);
            snap->SetAperture(skMillimetre, 255);
        }
        TSnapedRecord a, b;
        ASSERT_EQ(walkingSnap.SnapPoint(a, p), indexedSnap.SnapPoint(b, p));
        EXPECT_EQ(a.Element, b.Element);
        EXPECT_EQ(a.Kind, b.Kind);
        EXPECT_EQ(a.Point.X, b.Point.X);
        EXPECT_EQ(a.Point.Y, b.Point.Y);
    }
}

} // namespace

TEST(ElementIndex, FindsWhatTheWalkFinds) {
    TEditFixture f;
    // Fixed seeds make the drawing and the probes the same on every run.
    std::mt19937 random(7);
    Scatter(f, random, 300);
    TBothWays views(f);
    ExpectSameAnswers(views, random, 300);
}

TEST(ElementIndex, TheDocumentsNoticesKeepItCurrent) {
    TEditFixture f;
    std::mt19937 random(11);
    Scatter(f, random, 120);
    TBothWays views(f);
    TCADCaptureService capture;
    capture.SetAperture(4);
    TPointGeometry probe;
    probe.SetPointArray({P(0, 0)});
    std::vector<TElement*> list;
    // This first capture builds the index, so everything after it tests how the index is kept up
    // to date, not how it is built.
    capture.CaptureElements(&probe, views.indexed, nullptr, list); // builds the index

    // Move everything away by commands, add and delete some: each step through
    // notices only.
    std::vector<TElement*> tops;
    for (TElement* element : f.document.GetElements().Items())
        if (!element->GetParent())
            tops.push_back(element);
    // Every third top-level element is moved and every seventh, starting from index 1, is deleted.
    // Ten symbols are then added and the last add is undone.
    for (std::size_t i = 0; i < tops.size(); i += 3)
        f.Run(std::make_unique<TMoveElementCommand>(f, *tops[i], P(17, -9)));
    for (std::size_t i = 1; i < tops.size(); i += 7)
        f.Run(std::make_unique<TDelElementCommand>(f, *tops[i]));
    for (int i = 0; i < 10; ++i)
        f.Run(std::make_unique<TAddElementCommand>(f, Symbol(P(i * 7.0, 3), "N"), "", true));
    f.history.Undo();
    ExpectSameAnswers(views, random, 200);

    // A new drawing replaces everything.
    f.document.Clear();
    f.document.GetLayers().Add(new TLayer(&f.document));
    f.Layer(0)->SetVisible(true);
    f.Layer(0)->SetCapture(true);
    TElement* box = f.Put(Plain(RectangleAround(P(0, 0), 3, 3)));
    list.clear();
    capture.CaptureElements(&probe, views.indexed, nullptr, list);
    EXPECT_EQ(list, std::vector<TElement*>{box});
}

// Turning a and b by 90 degrees about (30, 10) reroutes ab. Probes at 10%, 50% and 90% along each
// segment of its new path must find ab through the index, so the index has to hold the connector's
// new reach.
TEST(ElementIndex, ConnectorsPutBackOnTheirPointsAfterATurnAreFoundWhereTheyNowRun) {
    TSampleDrawing d;
    TBothWays views(d.f);
    TCADCaptureService capture;
    capture.SetAperture(3);
    capture.SetCollectAll(true);
    TPointGeometry probe;
    probe.SetPointArray({P(0, 0)});
    std::vector<TElement*> list;
    capture.CaptureElements(&probe, views.indexed, nullptr, list); // builds the index

    auto group = std::make_unique<TCommandGroup>(d.f, "旋转");
    group->Add(std::make_unique<TRotateElementCommand>(d.f, *d.a, P(30, 10), 90));
    group->Add(std::make_unique<TRotateElementCommand>(d.f, *d.b, P(30, 10), 90));
    d.f.Run(std::move(group));
    const TCADArrayPoint path = GetConnectorPath(*d.ab);
    for (std::size_t i = 1; i < path.size(); ++i)
        for (const double t : {0.1, 0.5, 0.9}) {
            probe.SetPointArray(
                {P(path[i - 1].X + t * (path[i].X - path[i - 1].X), path[i - 1].Y + t * (path[i].Y - path[i - 1].Y))});
            std::vector<TElement*> walked, found;
            capture.CaptureElements(&probe, views.walking, nullptr, walked);
            capture.CaptureElements(&probe, views.indexed, nullptr, found);
            EXPECT_EQ(found, walked);
            EXPECT_NE(std::find(found.begin(), found.end(), d.ab), found.end());
        }
}

// After each step, the index that was kept up to date is compared with one built fresh from the
// document. Every element's reach has to equal ElementReach and its extent has to equal GetRect.
// The document's rect, Near and NearWithExtents are then checked for agreement as well.
TEST(ElementIndex, KeptStepByStepItAgreesWithOneBuiltAfresh) {
    TEditFixture f;
    std::mt19937 random(5);
    Scatter(f, random, 150);
    const TElementIndex& kept = f.document.GetElementIndex();
    const TCADRect everything = MakeCADRect(-1000, 1000, 1000, -1000);
    // Calling Near builds the index now, so every later step tests how it is kept up to date
    // through notices.
    kept.Near(everything); // built now, then kept through the notices
    const auto tops = [&] {
        std::vector<TElement*> found;
        for (TElement* element : f.document.GetElements().Items())
            if (!element->GetParent())
                found.push_back(element);
        return found;
    };
    const auto member = [&] {
        for (TElement* element : f.document.GetElements().Items())
            if (element->GetParent())
                return element;
        return static_cast<TElement*>(nullptr);
    };
    // A member of a member: its change moves two groups above it.
    const auto deepMember = [&] {
        for (TElement* element : f.document.GetElements().Items())
            if (element->GetParent() && element->GetParent()->GetParent())
                return element;
        return static_cast<TElement*>(nullptr);
    };
    struct Step {
        const char* name;
        std::function<void()> edit;
    };
    const Step steps[] = {
        {"some moved",
         [&] {
             const std::vector<TElement*> all = tops();
             for (std::size_t i = 0; i < all.size(); i += 3)
                 f.Run(std::make_unique<TMoveElementCommand>(f, *all[i], P(17, -9)));
         }},
        {"a member moved far", [&] { f.Run(std::make_unique<TMoveElementCommand>(f, *member(), P(300, 40))); }},
        {"some deleted",
         [&] {
             const std::vector<TElement*> all = tops();
             for (std::size_t i = 1; i < all.size(); i += 7)
                 f.Run(std::make_unique<TDelElementCommand>(f, *all[i]));
         }},
        {"symbols added",
         [&] {
             for (int i = 0; i < 5; ++i)
                 f.Run(std::make_unique<TAddElementCommand>(f, Symbol(P(i * 7.0, 3), "N"), "", true));
         }},
        {"groups of symbols added",
         [&] {
             for (int i = 0; i < 3; ++i) {
                 auto group = std::make_unique<TElement>();
                 group->SetKind(etElement);
                 group->AddChild(Symbol(P(i * 30.0, -60), "G"));
                 group->AddChild(Symbol(P(i * 30.0 + 12, -75), "H"));
                 f.Run(std::make_unique<TAddElementCommand>(f, std::move(group), "", true));
             }
         }},
        // More new elements than indexed ones are indexed at once.
        {"a group larger than the drawing added",
         [&] {
             auto group = std::make_unique<TElement>();
             group->SetKind(etElement);
             for (int i = 0; i < 1000; ++i) {
                 const TCADPoint at = P(i % 40 * 5.0, i / 40 * 4.0);
                 group->AddChild(Plain(Shape<TPolyLineGeometry>({at, P(at.X + 3, at.Y + 1)})));
             }
             f.Run(std::make_unique<TAddElementCommand>(f, std::move(group), "", true));
         }},
        {"added and deleted before any question",
         [&] {
             auto add = std::make_unique<TAddElementCommand>(f, Symbol(P(-40, 44), "D"), "", true);
             TElement& added = add->Element();
             f.Run(std::move(add));
             f.Run(std::make_unique<TDelElementCommand>(f, added));
         }},
        {"a member of a member moved far",
         [&] { f.Run(std::make_unique<TMoveElementCommand>(f, *deepMember(), P(-250, 90))); }},
        {"undone", [&] { f.history.Undo(); }},
        {"all undone",
         [&] {
             while (!f.history.NothingToUndo())
                 f.history.Undo();
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.edit();
        // fresh is built from the document as it stands after the step, so it is the reference for
        // the kept index.
        TElementIndex fresh(f.document);
        for (TElement* element : f.document.GetElements().Items()) {
            const TCADRect* a = kept.Reach(*element);
            const TCADRect* b = fresh.Reach(*element);
            ASSERT_TRUE(a && b);
            const TCADRect measured = ElementReach(*element);
            const TCADRect extent = element->GetRect();
            // The exact fields of both indexes are compared with the measured rects, for every
            // element including group members.
            for (const auto& [reach, expected] : {std::pair{*a, measured}, std::pair{*b, measured},
                                                  std::pair{kept.Extent(*element), extent},
                                                  std::pair{fresh.Extent(*element), extent}}) {
                EXPECT_EQ(reach.Left, expected.Left);
                EXPECT_EQ(reach.Right, expected.Right);
                EXPECT_EQ(reach.Bottom, expected.Bottom);
                EXPECT_EQ(reach.Top, expected.Top);
            }
        }
        // The drawing's extent, taken from the kept extents, is the one
        // every visible element measured anew gives.
        TCADRect walked{};
        for (const TLayer* layer : f.document.GetLayers().Items())
            if (layer->GetVisible())
                for (const TElement* element : layer->GetElements().Items())
                    UnionCADRect(walked, walked, element->GetRect());
        const TCADRect whole = f.document.GetRect();
        EXPECT_EQ(whole.Left, walked.Left);
        EXPECT_EQ(whole.Right, walked.Right);
        EXPECT_EQ(whole.Bottom, walked.Bottom);
        EXPECT_EQ(whole.Top, walked.Top);
        // With their extents: the same elements, each extent the measured one.
        const auto expectNearWithExtents = [&](const TCADRect& box) {
            std::vector<TElement*> elements;
            for (const TElementIndex::TNear& near : kept.NearWithExtents(box)) {
                elements.push_back(near.element);
                const TCADRect extent = near.extent ? *near.extent : near.element->GetRect();
                const TCADRect measured = near.element->GetRect();
                EXPECT_TRUE(extent.Left == measured.Left && extent.Right == measured.Right &&
                            extent.Bottom == measured.Bottom && extent.Top == measured.Top);
            }
            EXPECT_EQ(elements, kept.Near(box));
        };
        std::uniform_real_distribution<double> at(-120, 120);
        for (int i = 0; i < 40; ++i) {
            const double x = at(random), y = at(random);
            // A box 25 units wide and 15 units high at a random place.
            const TCADRect box = MakeCADRect(x, y + 15, x + 25, y);
            EXPECT_EQ(kept.Near(box), fresh.Near(box));
            expectNearWithExtents(box);
        }
        EXPECT_EQ(kept.Near(everything), fresh.Near(everything));
        expectNearWithExtents(everything);
    }
}

// The backwards list holds items n-1 down to 1 and then items n-1 again, so items[0] is missing
// and items[n-1] appears at 0 and at n-1. PlaceIn gives the first index. The two lists are asked
// in turns for two rounds.
TEST(ElementIndex, PlacesAskedOfListsThatShareElementsStayApart) {
    // The document's list and a list of the same elements backwards, without
    // one of them and with another twice: each answer is that list's, asked
    // in turns, so that one list's places cannot stand for the other's.
    TEditFixture f;
    std::mt19937 random(9);
    Scatter(f, random, 60);
    const TElementIndex& index = f.document.GetElementIndex();
    const TElements& listed = f.document.GetElements();
    const std::vector<TElement*>& items = listed.Items();
    ASSERT_GE(items.size(), 3u);
    TElements backwards(&f.document);
    // The loop stops before 0, so items[0] is left out. Using i > 0 as the test also keeps the
    // unsigned counter from wrapping.
    for (std::size_t i = items.size() - 1; i > 0; --i)
        backwards.Insert(-1, items[i]);
    backwards.Insert(-1, items[items.size() - 1]);
    const int n = static_cast<int>(items.size());
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < n; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(index.PlaceIn(listed, *items[static_cast<std::size_t>(i)]), i);
            EXPECT_EQ(index.PlaceIn(backwards, *items[static_cast<std::size_t>(i)]), i == 0 ? -1 : n - 1 - i);
        }
    // Changed, the list is asked anew.
    backwards.Move(0, n - 2);
    EXPECT_EQ(index.PlaceIn(backwards, *items[static_cast<std::size_t>(n - 1)]), n - 2);
    EXPECT_EQ(index.PlaceIn(backwards, *items[static_cast<std::size_t>(n - 2)]), 0);
}
