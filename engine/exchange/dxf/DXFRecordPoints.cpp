/*
 * Reads point and placement values from a DXF group table. A missing code falls back to a default:
 * 0 for coordinates and 1 for the extrusion Z. RecordInsertPlacement builds an insert's transform
 * in the order translate, scale X, scale Y, rotate, mirror.
 */
#include "exchange/dxf/DXFRecordPoints.h"

#include "exchange/dxf/GroupTable.h"

namespace zor {

TCADPoint RecordPoint(const TGroupTable& record, int xCode) {
    return MakeCADPoint(record.RealOr(xCode, 0), record.RealOr(xCode + 10, 0));
}

double ExtrusionSign(const TGroupTable& record) {
    // A missing 230 defaults to 1, so only an explicitly negative Z flips the sign.
    return record.RealOr(230, 1) < 0 ? -1 : 1;
}

void RecordInsertPlacement(TGeometryTransform& transform, const TGroupTable& insert) {
    const TCADPoint at = RecordPoint(insert, 10);
    transform.Translate(at.X, at.Y);
    if (const std::optional<double> sx = insert.RealOf(41))
        transform.Scale(*sx, 1, at.X, at.Y);
    if (const std::optional<double> sy = insert.RealOf(42))
        transform.Scale(1, *sy, at.X, at.Y);
    if (const std::optional<double> angle = insert.RealOf(50))
        transform.Rotate(true, *angle, at.X, at.Y);
    if (ExtrusionSign(insert) < 0)
        transform.Mirror(0, 0, 1, 0);
}

} // namespace zor
