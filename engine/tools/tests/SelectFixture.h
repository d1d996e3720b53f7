#pragma once

// The select tool current on a real view, without snapping so that the
// pointer's world points are what the tests give, and a gesture driver.

#include "support/GestureDriver.h"
#include "ToolFixture.h"

#include "com/Variant.h"
#include "editing/history/CommandList.h"
#include "model/connectors/ConnectorElement.h"
#include "support/ScriptedDragRunner.h"
#include "tools/select/SelectTool.h"

#include <functional>
#include <memory>
#include <string>

namespace zor::test {

class SelectTest : public ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        service->GetSnapService().SetMode(0);
        // A drag that nobody scripted leaves the window at once.
        runner->Target = &view;
        runner->Path = {QPoint(0, 0)};
        runner->DropAtEnd = false;
        service->SetDragRunner(runner);
        tool = std::make_unique<TSelectTool>();
        server->SetCurrTool(tool.get());
    }

    void TearDown() override {
        server->SetCurrTool(nullptr);
        ToolTest::TearDown();
        tool.reset();
    }

    // The next drag passes over the window to a drop at the world point.
    void ScriptDrop(const TCADPoint& to) {
        runner->Path = {driver.At(to.X, to.Y) + QPoint(5, 5), driver.At(to.X, to.Y)};
        runner->DropAtEnd = true;
    }

    // Presses on the element at from and moves towards to: the drag of the
    // selection starts and drops at to.
    void DragSelection(const TCADPoint& from, const TCADPoint& to) {
        ScriptDrop(to);
        driver.Move(driver.At(from.X, from.Y));
        driver.Press(driver.At(from.X, from.Y));
        driver.Move(driver.At((from.X + to.X) / 2, (from.Y + to.Y) / 2));
        driver.Release(driver.At(to.X, to.Y));
    }

    // The world distance of one window pixel: what a pointer can hit exactly.
    double Pixel() const { return view.PixelsToWorld(1); }

    // Undo steps done: a new step after an undo replaces the undone ones.
    int Steps() { return service->History().CurrentIndex() + 1; }

    // A symbol the parts list shows, with a title column.
    void Part(const TCADPoint& at, const std::u16string& code) {
        TElement* symbol = Put(Symbol(at, "K"));
        symbol->SetShowInDetailList(true);
        symbol->GetProperties().SetValue("Code", com::Variant::FromString(code));
        symbol->GetProperties().SetIsTitles(symbol->GetProperties().IndexOfName("Code"), true);
    }

    int CountKind(std::uint8_t kind) const {
        int count = 0;
        for (const TElement* element : document.GetElements().Items())
            count += element->GetKind() == kind;
        return count;
    }

    GestureDriver driver{view};
    std::shared_ptr<dragdrop::test::ScriptedDragRunner> runner = std::make_shared<dragdrop::test::ScriptedDragRunner>();
    std::unique_ptr<TSelectTool> tool;
};

} // namespace zor::test
