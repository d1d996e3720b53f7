/*
 * Collects three presses for a figure stored as a base point and two offsets from it. After two
 * presses, moves preview the figure with the pointer as the third point. The release after the
 * third press adds it. count_ and presses_ hold the presses. preview_ is created at a figure's
 * first press and doubles as the rubber band. Abandon resets everything before the add.
 */
#include "tools/drawing/ThreePointTool.h"

#include "editing/service/EditService.h"
#include "model/math/CADMath.h"

namespace zor {

void TThreePointTool::Activate(TEditService& editService) {
    if (IsActive())
        return;
    TRubberBandTool::Activate(editService);
    preview_.reset();
    count_ = 0;
    presses_ = {};
}

void TThreePointTool::Deactivate() {
    if (!IsActive())
        return;
    TRubberBandTool::Deactivate();
    preview_.reset();
    count_ = 0;
}

void TThreePointTool::MouseDown(TPointerEvent& event) {
    TCADTool::MouseDown(event);
    if (!IsActive())
        return;
    if (!IsDrawing()) {
        // Each new figure gets the subclass's geometry and style on a fresh preview.
        preview_ = std::make_unique<TElement>();
        preview_->SetGeometry(NewGeometry());
        preview_->SetStyle(NewStyle());
        count_ = 0;
    }
    const TCADPoint point = event.PlanePoint();
    // A fourth press, or a press on the last accepted point, is ignored, so consecutive points
    // never coincide.
    if (count_ >= 3 || (count_ > 0 && point.X == last_.X && point.Y == last_.Y))
        return;
    presses_[static_cast<std::size_t>(count_)] = point;
    ++count_;
    last_ = point;
}

void TThreePointTool::MouseMove(TPointerEvent& event) {
    TCADTool::MouseMove(event);
    // After only one press there is nothing to preview yet.
    if (!IsDrawing() || count_ != 2) {
        EraseRubberBand();
        return;
    }
    static_cast<TSimpleGeometry*>(preview_->GetGeometry())
        ->SetPointArray(Stored(presses_[0], presses_[1], event.PlanePoint()));
    ShowRubberBand(*preview_);
}

void TThreePointTool::MouseUp(TPointerEvent& event) {
    TCADTool::MouseUp(event);
    // Releases after the first and second presses do nothing; only the release after the third
    // completes the figure.
    if (!IsDrawing() || count_ != 3)
        return;
    static_cast<TSimpleGeometry*>(preview_->GetGeometry())
        ->SetPointArray(Stored(presses_[0], presses_[1], presses_[2]));
    std::unique_ptr<TElement> figure = preview_->Clone();
    // The added figure gets its own freshly made style rather than the preview's.
    figure->SetStyle(NewStyle());
    // Everything of the figure goes before the add: a host may switch tools
    // from the add's notice.
    Abandon();
    GetEditService()->AddElement(std::move(figure), Caption(), false);
}

TCADArrayPoint TThreePointTool::Stored(const TCADPoint& p1, const TCADPoint& p2, const TCADPoint& p3) {
    // Example: (1,1), (4,1), (1,3) are stored as {(1,1), (3,0), (0,2)}.
    return {p1, PointSub(p2, p1), PointSub(p3, p1)};
}

void TThreePointTool::Abandon() {
    ClearRubberBands();
    preview_.reset();
    count_ = 0;
    presses_ = {};
}

} // namespace zor
