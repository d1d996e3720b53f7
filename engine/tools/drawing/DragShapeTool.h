#pragma once

#include "model/geometry/SimpleGeometry.h"
#include "model/styles/Style.h"
#include "tools/drawing/RubberBandTool.h"

#include <memory>
#include <string>

namespace zor {

// A figure drawn by pressing at one corner (or the centre) and releasing at
// the other: a rubber band follows the pointer, the release adds one element
// as one undo step. A release at the press point adds nothing. The tool stays
// current for the next figure.
class TDragShapeTool : public TRubberBandTool {
public:
    void MouseDown(TPointerEvent& event) override;
    void MouseMove(TPointerEvent& event) override;
    void MouseUp(TPointerEvent& event) override;
    void Activate(TEditService& editService) override;
    void Deactivate() override;

    bool IsDrawing() const { return preview_ != nullptr; }

protected:
    virtual std::unique_ptr<TSimpleGeometry> NewGeometry() const = 0;
    // The current point as the figure takes it, with or without Shift held;
    // unchanged by default.
    virtual TCADPoint Constrain(const TCADPoint& start, const TCADPoint& point, bool shift) const;
    // The stored points of the figure from start to the current point.
    virtual TCADArrayPoint MakePoints(const TCADPoint& start, const TCADPoint& current) const = 0;
    virtual std::unique_ptr<TStyle> NewStyle() const = 0;
    virtual std::string Caption() const = 0;
    // Whether the rubber band shows with the pointer at current.
    virtual bool ShowsAt(const TCADPoint& start, const TCADPoint& current) const;
    // The view's rotation in radians.
    double ViewRotation() const;

private:
    // The current point, constrained in place.
    TCADPoint Current(TPointerEvent& event) const;
    std::unique_ptr<TElement> preview_;
    TCADPoint start_{};
};

} // namespace zor
