// An edit that only adds, removes or moves elements repaints the back buffer
// only where they lie and lay: the picture must be the one a whole repaint
// gives.

#include "support/ServiceFixture.h"

#include "model/styles/LineStyle.h"

#include <functional>
#include <string>

using namespace zor;
using namespace zor::test;

namespace {

// Painted at (1, 1) after the full repaint; an edit that repaints only its areas leaves it, a
// whole repaint overwrites it.
constexpr QRgb kMarker = 0xFF123457;

class AreaRepaintTest : public ServiceTest {
protected:
    // Overlapping kinds on two layers: groups with labels and connection
    // points, texts, crossing connectors, a thick line.
    void Fill() {
        Put(Symbol(P(0, 0), "A"));
        symbol = Put(Symbol(P(25, 5), "B"));
        Put(Connector({P(-30, -10), P(30, -10), P(30, 10)}));
        Put(TextElement(P(-5, 15), "Hello"));
        auto thick = Box(-40, -25, -15, -15);
        auto style = std::make_unique<TLineStyle>();
        style->GetLineProperties().SetWidth(8);
        thick->SetStyle(std::move(style));
        Put(std::move(thick));
        // The trailing 1 puts this box on the second layer, which the case of a box partly under
        // it needs.
        Put(Box(10, -20, 40, 0), 1);
    }

    // A detached copy, so later paints into the back buffer leave it unchanged.
    QImage Back() { return view.BackBuffer().copy(); }

    TElement* symbol = nullptr;
};

TEST_F(AreaRepaintTest, AddingAndRemovingGivesTheWholeRepaintsPicture) {
    struct Case {
        std::string name;
        std::function<void()> edit;
        // Whether the edit changes the picture at all; a text added and deleted in one step must
        // not.
        bool shows = true;
    };
    const auto add = [this](std::unique_ptr<TElement> element) {
        service->AddElement(std::move(element), "add", true);
    };
    const std::vector<Case> cases = {
        {"a box over a group and a connector", [&] { add(Box(-8, -12, 12, 4)); }},
        {"a box partly under the second layer's box", [&] { add(Box(15, -30, 35, -5)); }},
        {"a connector crossing another", [&] { service->DrawConnector(P(0, -20), P(20, 20)); }},
        {"a group with a label", [&] { add(Symbol(P(5, 10), "C")); }},
        {"a box by the thick line", [&] { add(Box(-14, -30, -5, -20)); }},
        {"a group deleted",
         [&] {
             Select({symbol});
             service->Delete();
         }},
        // Its change announced first: where it was is known.
        {"a group moved",
         [&] {
             Select({symbol});
             service->Inching(P(3, -4));
         }},
        {"a group mirrored",
         [&] {
             Select({symbol});
             service->Mirror(0, 1);
         }},
        // Many areas of one edit come from one paint.
        {"twenty boxes added in one step",
         [&] {
             const TEditHold held(*service);
             for (int i = 0; i < 20; ++i)
                 add(Box(-45 + 4 * i, 26 + i % 3, -43 + 4 * i, 28 + i % 3));
         }},
        {"everything deleted",
         [&] {
             service->SelectAll();
             service->Delete();
         }},
        {"a text added and deleted in one step",
         [&] {
             const TEditHold held(*service);
             // AddElement answers the element, so the same held step can select and delete it.
             TElement* text = service->AddElement(TextElement(P(20, 20), "gone"), "add", true);
             Select({text});
             service->Delete();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh, fully painted drawing, so one case's marker or edits
        // cannot reach the next.
        Restart();
        Fill();
        view.Refresh(true);
        view.BackBuffer().setPixel(1, 1, kMarker);
        const QImage before = Back();

        c.edit();

        QImage partial = Back();
        // ASSERT ends the case here: with the marker gone, the comparison below proves nothing
        // about partial repaints.
        ASSERT_EQ(partial.pixel(1, 1), kMarker) << "the whole buffer was painted again";
        EXPECT_EQ(partial != before, c.shows);
        view.Refresh(true);
        // The marker pixel is taken from the whole repaint, so only the edited areas are compared.
        partial.setPixel(1, 1, view.BackBuffer().pixel(1, 1));
        EXPECT_TRUE(partial == view.BackBuffer());
    }
}

// Here the marker must go: these edits fall back to repainting the whole buffer.
TEST_F(AreaRepaintTest, AChangedElementOrAHeldRepaintPaintsEverything) {
    const std::vector<std::pair<std::string, std::function<void()>>> cases = {
        {"an element that was there changed",
         [&] {
             const TEditHold held(*service);
             symbol->Changed();
         }},
        {"an element added in a turned view",
         [&] {
             view.SetRotation(0.5);
             service->AddElement(Box(0, 0, 5, 5), "add", true);
         }},
        {"a repaint held back during the edit",
         [&] {
             const TEditHold held(*service);
             view.SetRotation(0.1);
             service->AddElement(Box(0, 0, 5, 5), "add", true);
         }},
    };
    for (const auto& [name, edit] : cases) {
        SCOPED_TRACE(name);
        Restart();
        Fill();
        // A case turns the view, so each starts unturned before its full repaint.
        view.SetRotation(0);
        view.Refresh(true);
        view.BackBuffer().setPixel(1, 1, kMarker);
        edit();
        EXPECT_NE(view.BackBuffer().pixel(1, 1), kMarker);
    }
}

} // namespace
