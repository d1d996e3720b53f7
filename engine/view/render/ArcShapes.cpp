/*
 * Caches the polyline that each three-point arc is painted as, keyed by the arc's exact nine
 * coordinates. A cache miss copies the arc and runs the visitor's own arc approximation on the
 * copy. TApproximation keeps the points it passes on as a polyline, and the map then owns that
 * polyline. The table is emptied whole once it reaches its limit.
 */
#include "view/render/ArcShapes.h"

#include "model/geometry/GeometryVisitor.h"

#include <bit>
#include <cstdint>

namespace zor {

namespace {

// Enough for the hops of a crowded drawing; past it the shapes start again.
constexpr std::size_t kMaxShapes = 1 << 17;

// What the visitor's own approximation hands on.
class TApproximation final : public TSelectiveGeometryVisitor {
public:
    // Keeps the points of the last polyline it is handed.
    void VisitPolyLine(TPolyLineGeometry& geometry) override { points = geometry.GetPointArray(); }
    TCADArrayPoint points;
};

} // namespace

std::size_t TArcShapes::THash::operator()(const TKey& key) const {
    // Mixes the raw bits of each of the nine doubles in key order: an xor, then a multiply.
    std::uint64_t hash = 1469598103934665603ull;
    for (double v : key)
        hash = (hash ^ std::bit_cast<std::uint64_t>(v)) * 1099511628211ull;
    return static_cast<std::size_t>(hash);
}

TPolyLineGeometry* TArcShapes::Find(const TArcGeometry& arc) {
    if (arc.GetPointArray().size() != 3)
        return nullptr;
    const TCADArrayPoint& p = arc.GetPointArray();
    const TKey key{p[0].X, p[0].Y, p[0].Z, p[1].X, p[1].Y, p[1].Z, p[2].X, p[2].Y, p[2].Z};
    if (const auto found = shapes_.find(key); found != shapes_.end())
        return found->second.get();
    if (shapes_.size() >= kMaxShapes)
        shapes_.clear();
    TApproximation approximation;
    // The approximation visits a non-const arc, and the argument is const, so a copy with the same
    // points is visited.
    TArcGeometry copy;
    copy.SetPointArray(p);
    approximation.VisitArc(copy);
    auto line = std::make_unique<TPolyLineGeometry>();
    line->SetPointArray(approximation.points);
    // emplace gives the entry just stored; its polyline is owned by the map.
    return shapes_.emplace(key, std::move(line)).first->second.get();
}

} // namespace zor
