#pragma once

#include "tools/CADTool.h"

#include <memory>
#include <string>
#include <vector>

namespace zor {

// One row of the control's tool list: the place a tool has in the list and
// the name it answers.
struct TControlToolRow {
    int index;
    const char* name;
};

// The 19 rows in their fixed order, whether or not each tool is built.
const std::vector<TControlToolRow>& ControlToolRows();
// The tools of the rows whose class is built, in the rows' order; a row
// without its class is left out rather than stood in for.
std::vector<std::unique_ptr<TCADTool>> CreateControlTools();
// The names of the rows whose class is not built yet.
std::vector<std::string> MissingControlTools();

} // namespace zor
