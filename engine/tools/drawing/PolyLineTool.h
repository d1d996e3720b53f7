/*
 * Declares the segment tool for open lines. A double click adds the figure once at least two
 * vertices are committed. One committed segment already yields two vertices. The undo caption is
 * the polyline one.
 */
#pragma once

#include "editing/history/UndoCaptions.h"
#include "tools/drawing/SegmentTool.h"

namespace zor {

// An open line through the clicked vertices.
class TPolyLineTool : public TSegmentTool {
public:
    std::string GetToolName() const override { return "TPolyLineTool"; }

protected:
    std::unique_ptr<TSimpleGeometry> NewGeometry() const override;
    bool Complete(std::size_t vertices) const override { return vertices >= 2; }
    std::unique_ptr<TStyle> NewStyle() const override;
    std::string Caption() const override { return UndoCaption(TUndoCaption::PolyLine); }
};

} // namespace zor
