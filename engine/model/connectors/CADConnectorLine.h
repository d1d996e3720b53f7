#pragma once

// Geometry of connector lines: orthogonal polylines between connection points.
// Routing and path editing here; the crossings drawn before each paint in
// CADConnectorCrossings.h.

#include "model/connectors/CADConnectorCrossings.h"
#include "model/math/CADTypes.h"

namespace zor {

class TConnectorElement;
class TConnectorSocketElement;
class TElement;

// The connector's path in absolute form; empty unless its geometry is a polyline.
TCADArrayPoint GetConnectorPath(const TConnectorElement& connector);
// Path points are the same when X and Y are; Z plays no part in a path's shape.
bool SamePathPoint(const TCADPoint& a, const TCADPoint& b);

// Path (absolute) from start S to target T: S, T when they share X or Y, else
// S, one or two bends, T. Begin and end may be null; with both, the bends are
// chosen so that the path leaves each element the way LeaveAngle says.
void CalcConnectorRoute(const TElement* begin, const TElement* end, TCADArrayPoint& path, const TCADPoint& target,
                        const TCADPoint& start);
// The same for a connector ending at T on segment k (points k - 1 and k) of
// target. False, and path untouched, without begin or target or when k names
// no segment of target's path.
bool CalcConnectorRouteToSegment(const TElement* begin, const TConnectorElement* target, TCADArrayPoint& path,
                                 int segment, const TCADPoint& targetPoint, const TCADPoint& start);

// Direction (radians) in which a connector leaves element at its end point P,
// Q being the connector's other end.
double LeaveAngle(const TElement& element, const TCADPoint& p, const TCADPoint& q);
// Direction in which a connector leaves the segment A1-A2 at P on it towards Q.
double LeaveAngleFromSegment(const TCADPoint& a1, const TCADPoint& a2, const TCADPoint& p, const TCADPoint& q);
// Bounds of P and of the path point next to the socket on each attached connector.
TCADRect SocketExtent(const TConnectorSocketElement& socket, const TCADPoint& p);

// Path edits that keep a path orthogonal. Indexes that name no vertex or
// segment change nothing; so does a connector without a polyline geometry.
// Segment k (from 1) runs from point k - 1 to point k.
void MoveConnectorVertex(TConnectorElement& connector, int index, const TCADPoint& offset, bool removeRedundant);
// Moves segment k sideways: a vertical one by offset.X, a horizontal one by offset.Y.
void MoveConnectorSegment(TConnectorElement& connector, int segment, const TCADPoint& offset, bool removeRedundant);
// Splits segment k at its middle and moves sideways the half nearer to grab.
void MoveConnectorSegmentPart(TConnectorElement& connector, int segment, const TCADPoint& offset, const TCADPoint& grab,
                              bool removeRedundant);
// Removes points a path runs straight through (within 0.5 mm) from an
// absolute path, snapping the neighbours; the first and last points stay.
void RemoveRedundantPoints(TCADArrayPoint& points);

} // namespace zor
