/*
 * Creates the drawing-tool commands from kTools. Each one gets its table index as Tag and
 * GroupIndex 1, which makes the tools exclusive. Running a tool checks it and all its checkable
 * items, records it in previousTool_ unless it is the select or connect-line tool, and passes Tag
 * to SetCurrentTool. GetToolName maps a tag back to the control's tool name. Activating a drawing
 * window attaches it, runs the select tool, and refreshes command states.
 */
#include "EditCommands.h"

#include "FrmDrawCAD.h"
#include "FrmMain.h"
#include "MainFrame.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <iterator>

namespace zor::app {

namespace {

// The tool commands in tag order; group 1 makes them exclusive.
struct TToolCommand {
    const char* name;
    const char* caption;
    const char* items;
    const char16_t* tool;
};
// A row's index is both its Tag and its GetToolName index, so reordering rows changes which tool a
// tag selects.
constexpr TToolCommand kTools[] = {
    {"ActSelectTool", "Select Tool", "TbtnSelect,Select1", u"SelectTool"},
    {"ActLine", "Line", "NLine,TbtnLine,Line1", u"LineTool"},
    {"ActRectangle", "Rectangle", "NRectangle,TbtnRectangle,Rectangle1", u"RectangleTool"},
    {"ActEllipse", "Ellipse", "NEllipse,TbtnEllipse,Ellipse1", u"EllipseTool"},
    {"ActTriangle", "Triangle", "NTriangle,TbtnTriangle,Triangle1", u"IsocelestriangleTool"},
    {"ActArc", "Arc", "NArc,TbtnArc,Arc1", u"ArcTool"},
    {"ActArrow", "Arrow", "NArrow,TbtnArrow,Arrow1", u"ArrowLineTool"},
    {"ActText", "Text", "NText,TbtnText,Text1", u"TextTool"},
    {"ActImage", "Image", "NImage,TbtnImage", u"ImageTool"},
    {"ActConectionPoint", "Conection Point", "TbtnConectionPoint", u"ConnectionPointTool"},
    {"ActConnectLine", "Draw Connect Line Tool", "TbtnConnectLine,ConnectLine1", u"ConnectorLineTool"},
    {"ActPolyLine", "PolyLine", "Polygon1,ToolButton1,PolyLine1", u"PolyLineTool"},
    {"ActPolygon", "Polygon", "Polygon2,ToolButton2,Polygon3", u"PolygonTool"},
    {"ActZoom", "Zoom", "TbtnZoom", u"ViewZoomTool"},
    {"ActViewMove", "View Move", "TbtnViewMove", u"ViewMoveTool"},
};

} // namespace

// An index out of range, such as -1 or 15, falls back to SelectTool.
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
    // previousTool_ never holds the select or connect-line tool.
    if (tool.objectName() != QLatin1StringView("ActSelectTool") &&
        tool.objectName() != QLatin1StringView("ActConnectLine"))
        previousTool_ = &tool;
    SetCurrentTool(tool.Tag);
}

void TEditCommands::CheckSelectTool() {
    // The command is executed rather than only checked, so SetCurrentTool also switches the
    // control to the select tool.
    if (TCommand* select = main_.Commands().Find(QStringLiteral("ActSelectTool")))
        select->Execute();
}

void TEditCommands::CreateToolCommands() {
    for (std::size_t i = 0; i < std::size(kTools); ++i) {
        TCommand& tool = Command(kTools[i].name);
        tool.Caption = QString::fromLatin1(kTools[i].caption);
        tool.Tag = static_cast<int>(i);
        tool.GroupIndex = 1;
        // The lambda keeps the reference returned by Command, so it relies on that command staying
        // in the main window's list.
        tool.OnExecute = [this, &tool] { ActSelectToolExecute(tool); };
        LinkItems(tool, kTools[i].items);
    }
    Command("ActSelectTool").SetChecked(true);
    Command("ActConectionPoint").SetVisible(false);
    // A new or newly active drawing window draws with the select tool, and
    // the checked tool says so.
    connect(main_.MdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
        Guarded([this, window] {
            // window is null when no subwindow is active, and the cast fails for other subwindows.
            // Commands are set to the no-drawing state only once no drawing window is left.
            if (auto* drawing = dynamic_cast<TFrmDrawCAD*>(window)) {
                AttachDrawingWindow(*drawing);
                CheckSelectTool();
                UpdateCommandStates(false);
            } else if (main_.DrawingWindows().isEmpty()) {
                UpdateCommandStates(true);
            }
        });
    });
}

} // namespace zor::app
