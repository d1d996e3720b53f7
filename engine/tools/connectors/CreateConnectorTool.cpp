/*
 * When the tool is made current and exactly one element is selected whose geometry is a polyline
 * of two or more points, asks the edit service to draw a connector between that polyline's first
 * and last points.
 */
#include "tools/connectors/CreateConnectorTool.h"

#include "editing/service/EditService.h"
#include "model/geometry/SimpleGeometry.h"
#include "model/math/CADMath.h"

namespace zor {

void TCreateConnectorTool::Activate(TEditService& editService) {
    if (IsActive())
        return;
    TCADTool::Activate(editService);
    TSelectedObjects& selection = editService.Selection();
    if (selection.Count() != 1)
        return;
    const auto* polyline = dynamic_cast<const TSimpleGeometry*>(selection.GetItem(0)->GetGeometry());
    if (!polyline || polyline->GeometryType() != gtPolyLine || polyline->GetPointArray().size() < 2)
        return;
    TCADArrayPoint points = polyline->GetPointArray();
    // Converts the stored array to absolute positions, so front and back are the polyline's real
    // end points.
    PointsToAbsolute(points);
    editService.DrawConnector(points.front(), points.back());
}

} // namespace zor
