#pragma once

// Connectors and plain elements built from absolute points.

#include "support/PointTestUtil.h"

#include "model/connectors/CADConnectorLine.h"
#include "model/connectors/ConnectorElement.h"
#include "model/geometry/CADGeometries.h"
#include "model/math/CADMath.h"

#include <memory>

namespace zor::test {

template <class T>
std::unique_ptr<T> Shape(TCADArrayPoint absolute) {
    auto geometry = std::make_unique<T>();
    PointsToRelative(absolute);
    geometry->SetPointArray(absolute);
    return geometry;
}

inline std::unique_ptr<TConnectorElement> Connector(const TCADArrayPoint& path) {
    auto connector = std::make_unique<TConnectorElement>();
    connector->SetGeometry(Shape<TPolyLineGeometry>(path));
    return connector;
}

// An element whose extent is the rectangle Left..Right, Bottom..Top.
inline std::unique_ptr<TElement> Box(double left, double bottom, double right, double top) {
    auto element = std::make_unique<TElement>();
    element->SetGeometry(Shape<TPolygonGeometry>({P(left, bottom), P(right, bottom), P(right, top), P(left, top)}));
    return element;
}

// An element that is a line without width or height.
inline std::unique_ptr<TElement> Line(const TCADPoint& a, const TCADPoint& b) {
    auto element = std::make_unique<TElement>();
    element->SetGeometry(Shape<TPolyLineGeometry>({a, b}));
    return element;
}

// True when every segment runs along X or Y (zero-length ones count).
inline bool IsOrthogonal(const TCADArrayPoint& path) {
    for (std::size_t i = 1; i < path.size(); ++i)
        if (!SameValue(path[i - 1].X, path[i].X) && !SameValue(path[i - 1].Y, path[i].Y))
            return false;
    return true;
}

} // namespace zor::test
