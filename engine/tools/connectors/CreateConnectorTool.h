#pragma once

#include "tools/CADTool.h"

namespace zor {

// Made current with one polyline of two or more points selected, adds a
// routed, unattached connector from its first to its last point; the
// polyline stays. Otherwise it does what every tool does.
class TCreateConnectorTool : public TCADTool {
public:
    std::string GetToolName() const override { return "TCreateConnectorTool"; }
    void Activate(TEditService& editService) override;
};

} // namespace zor
