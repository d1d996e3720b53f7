#pragma once

#include "editing/history/UndoCaptions.h"
#include "tools/drawing/SegmentTool.h"

namespace zor {

// A closed outline through the clicked vertices; one committed segment is enough.
class TPolygonTool : public TSegmentTool {
public:
    std::string GetToolName() const override { return "TPolygonTool"; }

protected:
    std::unique_ptr<TSimpleGeometry> NewGeometry() const override;
    bool Complete(std::size_t) const override { return true; }
    std::unique_ptr<TStyle> NewStyle() const override;
    std::string Caption() const override { return UndoCaption(TUndoCaption::Polygon); }
};

} // namespace zor
