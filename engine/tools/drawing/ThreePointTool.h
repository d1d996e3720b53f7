#pragma once

#include "model/geometry/SimpleGeometry.h"
#include "model/styles/Style.h"
#include "tools/drawing/RubberBandTool.h"

#include <array>
#include <memory>
#include <string>

namespace zor {

// A figure given by three presses P1, P2, P3, stored as P1, P2 - P1, P3 - P1.
// After the second press the rubber band shows the figure through the
// pointer; the release after the third press adds it. A press at the point of
// the figure's previous press does not count.
class TThreePointTool : public TRubberBandTool {
public:
    void MouseDown(TPointerEvent& event) override;
    void MouseMove(TPointerEvent& event) override;
    void MouseUp(TPointerEvent& event) override;
    void Activate(TEditService& editService) override;
    void Deactivate() override;

    bool IsDrawing() const { return preview_ != nullptr; }
    // Presses counted for the figure in progress, 0 to 3.
    int PressCount() const { return count_; }

protected:
    virtual std::unique_ptr<TSimpleGeometry> NewGeometry() const = 0;
    virtual std::unique_ptr<TStyle> NewStyle() const = 0;
    virtual std::string Caption() const = 0;

private:
    static TCADArrayPoint Stored(const TCADPoint& p1, const TCADPoint& p2, const TCADPoint& p3);
    // Forgets the figure: no rubber band, no scratch elements, no presses.
    void Abandon();

    std::unique_ptr<TElement> preview_;
    int count_ = 0;
    TCADPoint last_{};
    std::array<TCADPoint, 3> presses_{};
};

} // namespace zor
