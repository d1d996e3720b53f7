#pragma once

#include "model/geometry/CADGeometries.h"

#include <array>
#include <cstddef>
#include <memory>
#include <unordered_map>

namespace zor {

// The polylines that arcs are painted as, kept across paints: the hops of
// connector crossings are the same arcs paint after paint, and turning an arc
// into a polyline takes a sine and a cosine for every degree.
class TArcShapes {
public:
    // The arc's polyline, the one the geometry visitor would make; none for
    // an arc of other than three points, which the visitor makes anew.
    TPolyLineGeometry* Find(const TArcGeometry& arc);

private:
    using TKey = std::array<double, 9>;
    struct THash {
        std::size_t operator()(const TKey& key) const;
    };
    std::unordered_map<TKey, std::unique_ptr<TPolyLineGeometry>, THash> shapes_;
};

} // namespace zor
