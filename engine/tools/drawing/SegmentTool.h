#pragma once

#include "model/geometry/SimpleGeometry.h"
#include "model/styles/Style.h"
#include "tools/drawing/RubberBandTool.h"

#include <memory>
#include <string>

namespace zor {

// A figure clicked vertex by vertex: each click after the first commits the
// segment from the last vertex to the click (constrained with Shift, as the
// rubber band shows it) as a scratch element; a double click ends the figure
// at the last click and adds it. While a figure is drawn the double click
// does not reach the host.
class TSegmentTool : public TRubberBandTool {
public:
    void MouseDown(TPointerEvent& event) override;
    void MouseMove(TPointerEvent& event) override;
    void MouseDblClick(TPointerEvent& event) override;
    bool HandlesDblClick() const override { return drawing_; }
    void Activate(TEditService& editService) override;
    // Abandons a figure in progress and takes its segments off the view.
    void Deactivate() override;

    bool IsDrawing() const { return drawing_; }

protected:
    // The rubber segment's geometry, and the figure's.
    virtual std::unique_ptr<TSimpleGeometry> NewGeometry() const = 0;
    // Whether a figure of that many vertices is added.
    virtual bool Complete(std::size_t vertices) const = 0;
    virtual std::unique_ptr<TStyle> NewStyle() const = 0;
    virtual std::string Caption() const = 0;

private:
    // The point, constrained from the last vertex with Shift and written back.
    TCADPoint Current(TPointerEvent& event) const;
    void SetSegment(const TCADPoint& to);
    // The committed vertices: the first segment's two points, then each
    // further segment's end unless it closes on the first.
    TCADArrayPoint CommittedPoints() const;

    std::unique_ptr<TElement> preview_;
    TCADPoint first_{};
    TCADPoint last_{};
    bool drawing_ = false;
};

} // namespace zor
