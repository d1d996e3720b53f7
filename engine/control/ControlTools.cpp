// The only place that names the tool classes: the control's tool list.
#include "control/ControlTools.h"

namespace zor {

namespace {

using TMakeTool = std::unique_ptr<TCADTool> (*)();

// Pairs a tool's row with the function that builds the tool.
struct TToolEntry {
    TControlToolRow row;
    // None while the class is not built.
    TMakeTool make;
};

// Nineteen tools with IDs 0 to 18 in order. ControlToolRows returns them in this order.
const TToolEntry kTools[] = {
    {{0, "TSelectTool"}, nullptr},
    {{1, "TViewZoomTool"}, nullptr},
    {{2, "TViewMoveTool"}, nullptr},
    {{3, "TRectangleTool"}, nullptr},
    {{4, "TCircleTool"}, nullptr},
    {{5, "TPolyLineTool"}, nullptr},
    {{6, "TPolygonTool"}, nullptr},
    {{7, "TTextTool"}, nullptr},
    {{8, "TImageTool"}, nullptr},
    {{9, "TLineTool"}, nullptr},
    {{10, "TArcTool"}, nullptr},
    {{11, "TEllipseTool"}, nullptr},
    {{12, "TSquareTool"}, nullptr},
    {{13, "TIsocelesTriangleTool"}, nullptr},
    {{14, "TArrowLineTool"}, nullptr},
    {{15, "TConnectionPointTool"}, nullptr},
    {{16, "TConnectorLineTool"}, nullptr},
    {{17, "TEllipseBy3PointTool"}, nullptr},
    {{18, "TCreateConnectorTool"}, nullptr},
};

} // namespace

const std::vector<TControlToolRow>& ControlToolRows() {
    // Built once on the first call, by C++ static initialisation. Later calls return the same
    // vector.
    static const std::vector<TControlToolRow> rows = [] {
        std::vector<TControlToolRow> all;
        for (const TToolEntry& entry : kTools)
            all.push_back(entry.row);
        return all;
    }();
    return rows;
}

// Entries without a make function are skipped. In the table as shown every make is null, so the
// result is empty.
std::vector<std::unique_ptr<TCADTool>> CreateControlTools() {
    std::vector<std::unique_ptr<TCADTool>> tools;
    for (const TToolEntry& entry : kTools)
        if (entry.make)
            tools.push_back(entry.make());
    return tools;
}

// The complement of CreateControlTools. Each entry lacking a make function contributes its name,
// so with this table all nineteen names are listed.
std::vector<std::string> MissingControlTools() {
    std::vector<std::string> missing;
    for (const TToolEntry& entry : kTools)
        if (!entry.make)
            missing.push_back(entry.row.name);
    return missing;
}

} // namespace zor
