#pragma once

#include "model/elements/GeometryTransform.h"
#include "model/math/CADTypes.h"

namespace zor {

class TGroupTable;

// The point of the codes xCode and xCode + 10; a missing code is 0.
TCADPoint RecordPoint(const TGroupTable& record, int xCode);
// -1 when the entity's extrusion (code 230) points down, else 1: the X axis
// of its own coordinate system then runs the other way.
double ExtrusionSign(const TGroupTable& record);
// Records how a block's copy is placed as the insert record says: at
// (10, 20), scaled by 41 and 42 and turned by 50 (degrees) about that point,
// and mirrored when the extrusion points down.
void RecordInsertPlacement(TGeometryTransform& transform, const TGroupTable& insert);

} // namespace zor
