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

void TViewMoveTool::MouseDown(TCADView* sender, TMouseButton button, TShiftState shift, int x, int y, double& worldX,
                              double& worldY, double& worldZ) {
    TCADTool::MouseDown(sender, button, shift, x, y, worldX, worldY, worldZ);
    startPoint_ = MakeCADPoint(worldX, worldY);
    pressed_ = true;
}

void TViewMoveTool::MouseUp(TCADView* sender, TMouseButton button, TShiftState shift, int x, int y, double& worldX,
                            double& worldY, double& worldZ) {
    TCADTool::MouseUp(sender, button, shift, x, y, worldX, worldY, worldZ);
    if (!pressed_ || !IsActive())
        return;
    pressed_ = false;
    const TCADPoint release = MakeCADPoint(worldX, worldY);
    const double dx = startPoint_.X - release.X;
    const double dy = startPoint_.Y - release.Y;
    startPoint_ = release;
    if (dx != 0 || dy != 0)
        GetEditService()->View().Pan(dx, dy);
}

} // namespace zor
