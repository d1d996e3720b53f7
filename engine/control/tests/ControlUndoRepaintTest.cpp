// Undo and redo through the control repaint the back buffer only where the
// step's elements were and are: the picture must be the one a whole repaint
// gives.

#include "support/ConnectorTestUtil.h"
#include "support/SampleDrawing.h"

#include "control/vecdraft/Vecdraft.h"
#include "editing/commands/EditTextElementCommand.h"
#include "editing/service/EditService.h"
#include "model/document/CADViewData.h"
#include "model/document/Layer.h"
#include "model/styles/AreaStyle.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace zor {
namespace {

using com::S_OK;
using test::P;

constexpr QRgb kMarker = 0xFF123457;

class ControlUndoRepaint : public ::testing::Test {
protected:
    void SetUp() override {
        container.resize(480, 360);
        container.show();
        ASSERT_EQ(control->SetContainer(&container), S_OK);
    }

    TEditService& Service() { return control->EditService(); }
    TCADViewData& Document() { return control->Document(); }

    template <class T>
    T* Put(std::unique_ptr<T> element, int layer = 0) {
        element->SetDocument(&Document());
        return static_cast<T*>(
            Document().InsertElement(std::move(element), {.layer = Document().GetLayers().GetItem(layer)}));
    }

    // Overlapping kinds on two layers: groups with labels and connection
    // points and a connector between them, texts, crossing connectors, a
    // thick outline. Each sets the whole state it paints with, so that its
    // look does not hang on what was painted before it.
    void Fill() {
        ASSERT_EQ(control->New(), S_OK);
        ASSERT_EQ(control->SetCenter(0, 0, 0), S_OK);
        while (Document().GetLayers().Count() < 2) {
            auto* layer = new TLayer(&Document());
            layer->SetVisible(true);
            layer->SetCapture(true);
            Document().GetLayers().Add(layer);
        }
        TElement* a = Put(test::Symbol(P(0, 0), "A"));
        symbol = Put(test::Symbol(P(25, 5), "B"));
        auto* joint = Put(test::Connector({P(10, 0), P(12, 0), P(12, 5), P(15, 5)}));
        joint->SetBeginElement(a);
        joint->SetBeginIndex(1);
        joint->SetEndElement(symbol);
        joint->SetEndIndex(0);
        Put(test::Connector({P(-30, -10), P(30, -10), P(30, 10)}));
        Put(test::Connector({P(-20, -20), P(-20, 0)}));
        text = Put(test::TextElement(P(-5, 15), "Hello"));
        auto box = test::Box(-40, -25, -15, -15);
        auto style = std::make_unique<TAreaStyle>();
        style->GetLineProperties().SetWidth(8);
        style->GetAreaProperties().SetFillType(kNoFill);
        box->SetStyle(std::move(style));
        thick = Put(std::move(box));
        Put(test::Box(10, -20, 40, 0), 1);
    }

    void Select(const std::vector<TElement*>& elements) {
        Service().Selection().Clear();
        for (TElement* element : elements)
            Service().Selection().Add(element);
    }

    QImage& Back() { return control->View().BackBuffer(); }

    // The step's picture was painted in part (the marker outside it stays),
    // it shows a change, and it is what a whole repaint paints.
    void CheckStep(const char* what, com::HRESULT (TVecdraft::*step)(), bool shows) {
        SCOPED_TRACE(what);
        control->View().Refresh(true);
        Back().setPixel(1, 1, kMarker);
        const QImage before = Back().copy();
        ASSERT_EQ((control.Get()->*step)(), S_OK);
        QImage partial = Back().copy();
        ASSERT_EQ(partial.pixel(1, 1), kMarker) << "the whole buffer was painted again";
        EXPECT_EQ(partial != before, shows);
        control->View().Refresh(true);
        partial.setPixel(1, 1, Back().pixel(1, 1));
        EXPECT_TRUE(partial == Back());
    }

    QWidget container;
    com::ComPtr<TVecdraft> control = com::MakeObject<TVecdraft>();
    TElement* symbol = nullptr;
    TElement* text = nullptr;
    TElement* thick = nullptr;
};

TEST_F(ControlUndoRepaint, UndoAndRedoPaintTheWholeRepaintsPicture) {
    const auto moved = [this](TElement*& element, TCADPoint by) {
        return [this, &element, by] {
            Select({element});
            Service().Inching(by);
        };
    };
    struct Case {
        std::string name;
        std::function<void()> edit;
        bool shows = true;
    };
    const std::vector<Case> cases = {
        {"a group moved, its connector following", moved(symbol, P(3, -4))},
        {"a group moved, its connector crossing others now", moved(symbol, P(4, -22))},
        {"a thick outline moved", moved(thick, P(8, 2))},
        {"a group deleted",
         [&] {
             Select({symbol});
             Service().Delete();
         }},
        {"a box added", [&] { Service().AddElement(test::Box(-8, -12, 12, 4), "add", true); }},
        {"a text changed",
         [&] { Service().Execute(std::make_unique<TEditTextElementCommand>(Service(), *text, "Hello again")); }},
        {"a text moved to the other layer", [&] { Service().MoveElementToLayer(*text, 1); }},
        {"a thick outline and a text grouped",
         [&] {
             Select({thick, text});
             Service().Combination();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fill();
        c.edit();
        ASSERT_FALSE(Service().History().NothingToUndo());
        CheckStep("undo", &TVecdraft::Undo, c.shows);
        CheckStep("redo", &TVecdraft::Redo, c.shows);
    }
}

} // namespace
} // namespace zor
