/*
 * Pans the view once per press and release: the press stores the plane point, the release pans by
 * press minus release point and makes the release the new start. Activation allows the popup menu,
 * shows the size-all cursor and turns snapping off.
 */
#include "tools/navigation/ViewMoveTool.h"

#include "editing/capture/CapturedElement.h"
#include "editing/service/EditService.h"
#include "tools/ToolCursors.h"
#include "view/CADView.h"

namespace zor {

void TViewMoveTool::Activate(TEditService& editService) {
    if (IsActive())
        return;
    TCADTool::Activate(editService);
    editService.View().AllowPopupMenu = true;
    ShowToolCursor(editService.View(), crSizeAll);
    pressed_ = false;
    SetSnapOff(true);
}

void TViewMoveTool::MouseDown(TPointerEvent& event) {
    TCADTool::MouseDown(event);
    startPoint_ = event.PlanePoint();
    pressed_ = true;
}

void TViewMoveTool::MouseUp(TPointerEvent& event) {
    TCADTool::MouseUp(event);
    if (!pressed_ || !IsActive())
        return;
    pressed_ = false;
    const TCADPoint release = event.PlanePoint();
    // For example, a press at (10,5) and a release at (4,5) give Pan (6,0); a release at the press
    // point pans nothing.
    const double dx = startPoint_.X - release.X;
    const double dy = startPoint_.Y - release.Y;
    startPoint_ = release;
    if (dx != 0 || dy != 0)
        GetEditService()->View().Pan(dx, dy);
}

} // namespace zor
