#include "EditCommands.h"

#include "CommandWorkspace.h"
#include "Commands.h"
#include "IDrawing.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <iterator>

namespace zor::app {

namespace {

// The tool commands in tag order with the control's name of each tool;
// group 1 makes them exclusive.
struct TToolCommand {
    const char* name;
    const char16_t* tool;
};
constexpr TToolCommand kTools[] = {
    {"ActSelectTool", u"SelectTool"},
    {"ActLine", u"LineTool"},
    {"ActRectangle", u"RectangleTool"},
    {"ActEllipse", u"EllipseTool"},
    {"ActTriangle", u"IsocelestriangleTool"},
    {"ActArc", u"ArcTool"},
    {"ActArrow", u"ArrowLineTool"},
    {"ActText", u"TextTool"},
    {"ActImage", u"ImageTool"},
    {"ActConectionPoint", u"ConnectionPointTool"},
    {"ActConnectLine", u"ConnectorLineTool"},
    {"ActPolyLine", u"PolyLineTool"},
    {"ActPolygon", u"PolygonTool"},
    {"ActZoom", u"ViewZoomTool"},
    {"ActViewMove", u"ViewMoveTool"},
};

} // namespace

std::u16string TEditCommands::GetToolName(int index) {
    if (index < 0 || index >= static_cast<int>(std::size(kTools)))
        return kTools[0].tool;
    return kTools[index].tool;
}

void TEditCommands::ActSelectToolExecute(TCommand& tool) {
    tool.SetChecked(true);
    // A checkable item unchecks itself when clicked again; the tool stays chosen.
    for (QAction* item : tool.Items())
        if (item && item->isCheckable())
            item->setChecked(true);
    if (tool.objectName() != QLatin1StringView("ActSelectTool") &&
        tool.objectName() != QLatin1StringView("ActConnectLine"))
        previousTool_ = &tool;
    SetCurrentTool(tool.Tag);
}

void TEditCommands::CheckSelectTool() {
    if (TCommand* select = main_.Commands().Find(QStringLiteral("ActSelectTool")))
        select->Execute();
}

void TEditCommands::CreateToolCommands() {
    for (std::size_t i = 0; i < std::size(kTools); ++i) {
        TCommand& tool = Command(kTools[i].name);
        tool.Tag = static_cast<int>(i);
        tool.GroupIndex = 1;
        tool.OnExecute = [this, &tool] { ActSelectToolExecute(tool); };
    }
    Command("ActSelectTool").SetChecked(true);
    // A new or newly active drawing window draws with the select tool, and
    // the checked tool says so. One in preview offers what its preview did.
    connect(main_.MdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
        Guarded([this, window] {
            if (auto* drawing = dynamic_cast<IDrawing*>(window)) {
                AttachDrawingWindow(*drawing);
                CheckSelectTool();
                UpdateCommandStates(drawing->Preview());
            } else if (main_.Drawings().isEmpty()) {
                UpdateCommandStates(true);
            }
        });
    });
}

} // namespace zor::app
