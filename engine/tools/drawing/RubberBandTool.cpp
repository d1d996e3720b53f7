/*
 * Manages the one temporary holder in the edit service that shows a tool's rubber band. Activation
 * sets the cross cursor and creates the holder. Deactivation erases the band and removes the
 * holder. Derived tools show or erase their preview through it between those two calls.
 */
#include "tools/drawing/RubberBandTool.h"

#include "editing/service/EditService.h"
#include "view/CADView.h"

namespace zor {

void TRubberBandTool::Activate(TEditService& editService) {
    if (IsActive())
        return;
    TCADTool::Activate(editService);
    editService.View().setCursor(Qt::CrossCursor);
    if (!holder_)
        holder_ = &editService.NewTempElement();
}

void TRubberBandTool::Deactivate() {
    if (!IsActive())
        return;
    RemoveSnapMark();
    TCADTool::Deactivate();
    EraseRubberBand();
    if (holder_)
        GetEditService()->RemoveTempElement(*holder_);
    holder_ = nullptr;
}

void TRubberBandTool::ShowRubberBand(const TElement& element) {
    if (holder_)
        GetEditService()->UpdateTempElement(&element, *holder_);
}

void TRubberBandTool::EraseRubberBand() {
    // A null element empties the holder but keeps it for the next preview.
    if (holder_)
        GetEditService()->UpdateTempElement(nullptr, *holder_);
}

void TRubberBandTool::ClearRubberBands() {
    EraseRubberBand();
    // This also drops every scratch element, such as a segment tool's committed segments.
    GetEditService()->ClearTempElements();
}

} // namespace zor
