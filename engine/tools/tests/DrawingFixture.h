#pragma once

// The drawing tools on a real view, driven by real mouse events.

#include "support/GestureDriver.h"
#include "ToolFixture.h"

#include "model/geometry/SimpleGeometry.h"

namespace zor::test {

class DrawingTest : public ToolTest {
protected:
    void Use(TCADTool& tool) { server->SetCurrTool(&tool); }

    // The pixel of a world point.
    QPoint At(double x, double y) const { return gesture.At(x, y); }

    // What the window shows, marks and rubber bands included.
    QImage Window() {
        view.PaintNow();
        return view.FrontBuffer().copy(view.ClientRect());
    }

    int ElementCount() const { return document.GetElements().Count(); }
    TElement* Last() const {
        const auto& items = document.GetElements().Items();
        return items.empty() ? nullptr : items.back();
    }
    std::string LastCaption() {
        TCommandList& history = service->History();
        return history.CurrentIndex() < 0 ? "" : history.Command(history.CurrentIndex()).GetCaption();
    }
    static const TCADArrayPoint& Points(const TElement* element) {
        return dynamic_cast<const TSimpleGeometry&>(*element->GetGeometry()).GetPointArray();
    }

    GestureDriver gesture{view};
};

} // namespace zor::test
