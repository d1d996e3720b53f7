#include "model/math/CADTransform.h"

#include "model/connectors/CADConnectorLine.h"
#include "model/connectors/ConnectorElement.h"
#include "model/elements/Element.h"
#include "model/geometry/GeometryTransform.h"
#include "model/geometry/SimpleGeometry.h"
#include "model/math/CADMath.h"
#include "model/math/DeviceRounding.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>

namespace zor {

namespace {

// Farther than this from its connection point, a connector end is off it.
constexpr double kEndTolerance = 1e-6;

bool Listed(const TMovedElementIDs& ids, const TElement* element) {
    return element && std::find(ids.begin(), ids.end(), element->GetID()) != ids.end();
}

// Whether the edit moves both ends of the connector, themselves or through
// their groups.
bool BothEndsMoved(const TConnectorElement& connector, const TMovedElementIDs& ids, bool nested) {
    const TElement* begin = connector.GetBeginElement();
    const TElement* end = connector.GetEndElement();
    if (!begin || !end)
        return false;
    const TElement* beginParent = begin->GetParent();
    const TElement* endParent = end->GetParent();
    if (Listed(ids, begin) && (Listed(ids, end) || (endParent && Listed(ids, endParent))))
        return true;
    if (beginParent && !endParent && Listed(ids, beginParent) && Listed(ids, end))
        return true;
    return nested && beginParent && Listed(ids, beginParent) && Listed(ids, endParent ? endParent : end);
}

// The absolute position of the element's connection point index; false when
// the index (which may come from a file) names none.
bool PortPosition(const TElement& element, std::int32_t index, TCADPoint& port) {
    const TCADArrayPoint& points = element.GetConnectionPoints().GetPointArray();
    if (index < 0 || static_cast<std::size_t>(index) >= points.size())
        return false;
    const TCADPoint centre = element.GetCenter();
    port = MakeCADPoint(points[static_cast<std::size_t>(index)].X + centre.X,
                        points[static_cast<std::size_t>(index)].Y + centre.Y);
    return true;
}

TCADArrayPoint* PathPoints(TConnectorElement& connector) {
    auto* path = dynamic_cast<TPolyLineGeometry*>(connector.GetGeometry());
    return path && !path->GetPointArray().empty() ? &path->GetPointArray() : nullptr;
}

// Moves the vertex onto the port, keeping the path orthogonal; nothing when
// it is there already.
void MoveVertexOnto(TConnectorElement& connector, int vertex, const TCADPoint& vertexPoint, const TCADPoint& port) {
    const TCADPoint offset = MakeCADPoint(port.X - vertexPoint.X, port.Y - vertexPoint.Y);
    if (std::fabs(offset.X) > kEndTolerance || std::fabs(offset.Y) > kEndTolerance)
        MoveConnectorVertex(connector, vertex, offset, true);
}

// The ends' positions; false when an end's connection point index (which
// may come from a file) names no point of its element, or when there is no
// path to edit.
struct TConnectorEnds {
    TCADArrayPoint* path = nullptr;
    TCADPoint begin;
    TCADPoint end;
};

bool ReadConnectorEnds(TConnectorElement& connector, TConnectorEnds& ends) {
    const TElement* begin = connector.GetBeginElement();
    const TElement* end = connector.GetEndElement();
    ends.path = PathPoints(connector);
    return ends.path && (!begin || PortPosition(*begin, connector.GetBeginIndex(), ends.begin)) &&
           (!end || PortPosition(*end, connector.GetEndIndex(), ends.end));
}

void FollowElement(TElement& element, TConnectorElement& connector, const TMovedElementIDs& ids, bool nested) {
    TConnectorEnds ends;
    if (!ReadConnectorEnds(connector, ends))
        return;
    const bool beginHere = connector.GetBeginElement() == &element;
    const bool endHere = connector.GetEndElement() == &element;
    const bool both = BothEndsMoved(connector, ids, nested);
    if (beginHere && (endHere || both)) {
        (*ends.path)[0].X = ends.begin.X;
        (*ends.path)[0].Y = ends.begin.Y;
    } else if (both) {
        // Shifted with its begin element.
    } else if (beginHere) {
        MoveVertexOnto(connector, 0, (*ends.path)[0], ends.begin);
    } else if (endHere) {
        const TCADArrayPoint absolute = GetConnectorPath(connector);
        MoveVertexOnto(connector, static_cast<int>(absolute.size()) - 1, absolute.back(), ends.end);
    }
}

// Only for connectors with both ends attached.
void RealignEnds(TConnectorElement& connector) {
    TConnectorEnds ends;
    if (!ReadConnectorEnds(connector, ends))
        return;
    MoveVertexOnto(connector, 0, (*ends.path)[0], ends.begin);
    const TCADArrayPoint absolute = GetConnectorPath(connector);
    MoveVertexOnto(connector, static_cast<int>(absolute.size()) - 1, absolute.back(), ends.end);
}

using TConnectorVisit = std::function<void(TElement& element, TConnectorElement& connector, bool nested)>;

// The connectors of element, of its connector sockets and, nested, of its
// children. Sockets may name each other in a loop (owners come from files),
// so the walk stops at the nesting limit.
void WalkConnectors(TElement& element, bool nested, int depth, const TConnectorVisit& visit) {
    if (depth > kMaxElementNesting)
        return;
    for (TElement* entry : std::as_const(element).GetConnectors().Items()) {
        if (entry->GetKind() == etConnectorSocket) {
            if (entry != &element)
                WalkConnectors(*entry, false, depth + 1, visit);
        } else if (auto* connector = dynamic_cast<TConnectorElement*>(entry)) {
            visit(element, *connector, nested);
        }
    }
    for (TElement* child : std::as_const(element).GetChildren().Items())
        WalkConnectors(*child, true, depth + 1, visit);
}

} // namespace

TPoint TransformPointToDevice(const TCADPoint& point, const TCADMatrix& matrix) {
    const TCADPoint p = TransformPoint(point, matrix);
    return {RoundToDevice(p.X), RoundToDevice(p.Y)};
}

TArrayOfPoint TransformPointArray(const TCADArrayPoint& stored, const TCADMatrix& matrix) {
    TArrayOfPoint result;
    result.reserve(stored.size());
    for (std::size_t i = 0; i < stored.size(); ++i)
        result.push_back(TransformPointToDevice(i == 0 ? stored[0] : PointAdd(stored[0], stored[i]), matrix));
    return result;
}

TArrayOfPoint TransformAbsolutePointArray(const TCADArrayPoint& points, const TCADMatrix& matrix) {
    TArrayOfPoint result;
    result.reserve(points.size());
    for (const TCADPoint& p : points)
        result.push_back(TransformPointToDevice(p, matrix));
    return result;
}

void MoveElementPoint(TElement& element, int index, const TCADPoint& offset) {
    TGeometry* geometry = element.GetGeometry();
    auto* line = dynamic_cast<TPolyLineGeometry*>(geometry);
    TSimpleGeometry* simple = line ? static_cast<TSimpleGeometry*>(line) : dynamic_cast<TArcGeometry*>(geometry);
    if (!simple || index < 0 || static_cast<std::size_t>(index) >= simple->GetPointArray().size())
        return;
    TCADArrayPoint& points = simple->GetPointArray();

    // A two-point line stretches and turns about its fixed end; what hangs on
    // it goes along. A line without length has no direction to turn from.
    bool follow = false;
    TCADMatrix pointMatrix;
    TCADArrayPoint labelCentres;
    TCADArrayPoint connectionPoints;
    if (line && points.size() == 2 &&
        (std::as_const(element).GetConnectionPoints().GetCount() > 0 ||
         std::as_const(element).GetLabels().Count() > 0)) {
        TCADArrayPoint absolute = points;
        PointsToAbsolute(absolute);
        const TCADPoint fixed = absolute[1 - index];
        const TCADPoint from = absolute[index];
        const TCADPoint to = MakeCADPoint(from.X + offset.X, from.Y + offset.Y);
        const double length = PointDistance(from, fixed);
        if (length > 0) {
            TGeometryTransform stretch;
            stretch.Rotate(false, -LineAngle(from, fixed), fixed.X, fixed.Y);
            stretch.Scale(PointDistance(to, fixed) / length, 1, fixed.X, fixed.Y);
            stretch.Rotate(false, LineAngle(to, fixed), fixed.X, fixed.Y);
            pointMatrix = stretch.GetPointMatrix();
            labelCentres = LabelCentres(element);
            connectionPoints = AbsoluteConnectionPoints(element);
            follow = true;
        }
    }

    points[index].X += offset.X;
    points[index].Y += offset.Y;
    if (index == 0)
        for (std::size_t i = 1; i < points.size(); ++i) {
            points[i].X -= offset.X;
            points[i].Y -= offset.Y;
        }

    if (follow) {
        MoveLabels(element, labelCentres, pointMatrix);
        StoreConnectionPoints(element, connectionPoints, pointMatrix);
    }
}

void UpdateElementConnectors(TElement& element, const TMovedElementIDs* movedIDs, bool nested) {
    if (!movedIDs)
        return;
    WalkConnectors(element, nested, 0, [movedIDs](TElement& e, TConnectorElement& connector, bool n) {
        FollowElement(e, connector, *movedIDs, n);
    });
}

void RealignConnectorEnds(const TElements& elements, const TMovedElementIDs& movedIDs) {
    const auto realign = [&movedIDs](TElement&, TConnectorElement& connector, bool nested) {
        if (BothEndsMoved(connector, movedIDs, nested))
            RealignEnds(connector);
    };
    TMovedElementIDs sorted = movedIDs;
    std::sort(sorted.begin(), sorted.end());
    for (TElement* element : elements.Items())
        if (std::binary_search(sorted.begin(), sorted.end(), element->GetID()))
            WalkConnectors(*element, false, 0, realign);
}

} // namespace zor
