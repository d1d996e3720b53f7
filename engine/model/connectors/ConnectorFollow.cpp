#include "model/connectors/ConnectorFollow.h"

#include "model/connectors/CADConnectorLine.h"
#include "model/connectors/ConnectorElement.h"
#include "model/geometry/SimpleGeometry.h"
#include "model/math/CADMath.h"

#include <algorithm>
#include <cmath>
#include <functional>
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
