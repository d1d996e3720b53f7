#include "editing/snap/StepSnap.h"

#include "model/math/CADMath.h"

#include <cmath>

namespace zor {

namespace {

// The lattice coordinate nearest to v: the corner that the cell of the step
// and the cell of half the step around v share. Cells are counted with floor,
// so that left of and below the origin a point goes to its nearer line too.
double NodeCoordinate(double v, double step) {
    const double half = step / 2;
    const double n = std::floor(v / half);
    return half * (std::fmod(n, 2) == 0 ? n : n + 1);
}

} // namespace

std::optional<TSnapedRecord> StepSnap(const TCADPoint& point, double step, double tolerance, std::uint8_t kind) {
    if (!(step > 0) || !std::isfinite(step))
        return std::nullopt;
    const TCADPoint node = MakeCADPoint(NodeCoordinate(point.X, step), NodeCoordinate(point.Y, step));
    const double dx = std::fabs(node.X - point.X);
    const double dy = std::fabs(node.Y - point.Y);
    const double d = PointDistance(point, node);
    TSnapedRecord record;
    record.Kind = kind;
    if (step / 2 > tolerance && (dx > tolerance || dy > tolerance || d > tolerance * std::sqrt(2.0))) {
        // On equal distances the horizontal line wins.
        const bool horizontal = dy <= dx;
        const double distance = horizontal ? dy : dx;
        if (distance > tolerance)
            return std::nullopt;
        record.Point = horizontal ? MakeCADPoint(point.X, node.Y) : MakeCADPoint(node.X, point.Y);
        record.Index = 0;
        record.Distance = distance;
        return record;
    }
    record.Point = node;
    record.Index = 1;
    record.Distance = d;
    return record;
}

} // namespace zor
