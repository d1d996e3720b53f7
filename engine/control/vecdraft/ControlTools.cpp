// The only place that names the tool classes: the control's tool list.
#include "control/vecdraft/ControlTools.h"

#include "tools/connectors/ConnectionPointTool.h"
#include "tools/connectors/ConnectorLineTool.h"
#include "tools/connectors/CreateConnectorTool.h"
#include "tools/drawing/ArcTool.h"
#include "tools/drawing/CircleTool.h"
#include "tools/drawing/EllipseBy3PointTool.h"
#include "tools/drawing/EllipseTool.h"
#include "tools/drawing/ImageTool.h"
#include "tools/drawing/IsocelesTriangleTool.h"
#include "tools/drawing/LineTool.h"
#include "tools/drawing/PolyLineTool.h"
#include "tools/drawing/PolygonTool.h"
#include "tools/drawing/RectangleTool.h"
#include "tools/drawing/SquareTool.h"
#include "tools/drawing/TextTool.h"
#include "tools/navigation/ViewMoveTool.h"
#include "tools/navigation/ViewZoomTool.h"
#include "tools/select/SelectTool.h"

namespace zor {

namespace {

using TMakeTool = std::unique_ptr<TCADTool> (*)();

// One instantiation per tool class gives a plain function that fits TMakeTool, so the table stores
// a function pointer rather than a closure. The tool is default-constructed.
template <class Tool>
std::unique_ptr<TCADTool> Make() {
    return std::make_unique<Tool>();
}

// TLineTool takes an arrow flag, so two rows share one class. MakeLine<false> builds the tool for
// row 9 and MakeLine<true> builds the tool for row 14, which the table names "TArrowLineTool".
template <bool arrow>
std::unique_ptr<TCADTool> MakeLine() {
    return std::make_unique<TLineTool>(arrow);
}

// Pairs the row that ControlToolRows publishes with the factory that CreateControlTools calls. A
// null make is what MissingControlTools reports.
struct TToolEntry {
    TControlToolRow row;
    // None while the class is not built.
    TMakeTool make;
};

// The index fields run 0 to 18 in table order. InitializeControl makes the first created tool
// current only when its name equals row 0's name, so the control starts with TSelectTool only
// while that entry stays first.
const TToolEntry kTools[] = {
    {{0, "TSelectTool"}, &Make<TSelectTool>},
    {{1, "TViewZoomTool"}, &Make<TViewZoomTool>},
    {{2, "TViewMoveTool"}, &Make<TViewMoveTool>},
    {{3, "TRectangleTool"}, &Make<TRectangleTool>},
    {{4, "TCircleTool"}, &Make<TCircleTool>},
    {{5, "TPolyLineTool"}, &Make<TPolyLineTool>},
    {{6, "TPolygonTool"}, &Make<TPolygonTool>},
    {{7, "TTextTool"}, &Make<TTextTool>},
    {{8, "TImageTool"}, &Make<TImageTool>},
    {{9, "TLineTool"}, &MakeLine<false>},
    {{10, "TArcTool"}, &Make<TArcTool>},
    {{11, "TEllipseTool"}, &Make<TEllipseTool>},
    {{12, "TSquareTool"}, &Make<TSquareTool>},
    {{13, "TIsocelesTriangleTool"}, &Make<TIsocelesTriangleTool>},
    {{14, "TArrowLineTool"}, &MakeLine<true>},
    {{15, "TConnectionPointTool"}, &Make<TConnectionPointTool>},
    {{16, "TConnectorLineTool"}, &Make<TConnectorLineTool>},
    {{17, "TEllipseBy3PointTool"}, &Make<TEllipseBy3PointTool>},
    {{18, "TCreateConnectorTool"}, &Make<TCreateConnectorTool>},
};
} // namespace

const std::vector<TControlToolRow>& ControlToolRows() {
    // The list is built once, on the first call, through a static initialized by a lambda. The
    // returned reference stays valid for the rest of the program.
    static const std::vector<TControlToolRow> rows = [] {
        std::vector<TControlToolRow> all;
        for (const TToolEntry& entry : kTools)
            all.push_back(entry.row);
        return all;
    }();
    return rows;
}

std::vector<std::unique_ptr<TCADTool>> CreateControlTools() {
    std::vector<std::unique_ptr<TCADTool>> tools;
    // Each call builds a fresh set of tools owned by the caller. A row without a maker is skipped,
    // so a tool's position in the result can differ from its row index.
    for (const TToolEntry& entry : kTools)
        if (entry.make)
            tools.push_back(entry.make());
    return tools;
}

// Names are copied into strings. Every entry in kTools has a maker, so this list comes back empty.
std::vector<std::string> MissingControlTools() {
    std::vector<std::string> missing;
    for (const TToolEntry& entry : kTools)
        if (!entry.make)
            missing.push_back(entry.row.name);
    return missing;
}

} // namespace zor
