/*
 * Merges a block's solid polygon and the loose two-point lines that outline it into one filled
 * polygon. FillOutline finds the first child IsFilledPolygon accepts and gathers each two-point
 * polyline as a TSegment in absolute coordinates, folding repeated lines into copies of the first.
 * ChainOutline then walks the segments end to end and marks in used each one it takes. The
 * children behind used segments, and their copies, are dropped. The new polygon takes the
 * trigger's slot, and the other children move in order to a new element named like the block.
 */
#include "exchange/dxf/DXFOutlineFiller.h"

#include "model/document/CADViewData.h"
#include "model/elements/Element.h"
#include "model/geometry/SimpleGeometry.h"
#include "model/math/CADMath.h"
#include "model/styles/AreaStyle.h"
#include "model/styles/ComplexStyle.h"

#include <algorithm>
#include <vector>

namespace zor {

namespace {

// Chaining compares every line with every other; beyond this a block is
// left alone rather than tying the import up.
constexpr std::size_t kMaxOutlineSegments = 512;

// Child is the index, in the block's children, of the line the segment came from, so a chained
// segment can be dropped. Sides built inside ChainOutline pass 0 and are only compared.
struct TSegment {
    TCADPoint Start;
    TCADPoint End;
    std::size_t Child;
};

bool IsFilledPolygon(const TElement& element) {
    const auto* polygon = dynamic_cast<const TPolygonGeometry*>(element.GetGeometry());
    const auto* style = dynamic_cast<const TComplexStyle*>(element.GetStyle());
    return polygon && polygon->GeometryType() == gtPolygon && polygon->HasPoints(3) && style &&
           style->GetAreaProperties().GetFillType() == 0;
}

// Direction does not matter: A to B is the same segment as B to A.
bool SameSegment(const TSegment& a, const TSegment& b) {
    return (PointsEqual(a.Start, b.Start) && PointsEqual(a.End, b.End)) ||
           (PointsEqual(a.Start, b.End) && PointsEqual(a.End, b.Start));
}

bool Touches(const TCADPoint& point, const TSegment& segment) {
    return PointsEqual(point, segment.Start) || PointsEqual(point, segment.End);
}

// The chain starts at a segment that meets another at one of its ends, from
// the end it says; the points of the segments that extend it follow, each
// point once. used gets the segments taken.
TCADArrayPoint ChainOutline(const std::vector<TSegment>& segments, std::vector<bool>& used) {
    std::size_t first = 0;
    // count keeps the end that met the last touching segment in index order, End winning when both
    // met it. The first segment with any neighbour starts the chain; with none, segment 0 starts
    // it.
    int touch = 1;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        int count = 0;
        for (std::size_t j = 0; j < segments.size(); ++j) {
            if (j == i)
                continue;
            if (Touches(segments[i].Start, segments[j]))
                count = 1;
            if (Touches(segments[i].End, segments[j]))
                count = 2;
        }
        if (count == 1 || count == 2) {
            first = i;
            touch = count;
            break;
        }
    }
    const TSegment& start = segments[first];
    // The chain grows from the end that touched: for (0,0)-(1,0) touched at Start, the points are
    // {(1,0), (0,0)} and the next point must meet (0,0).
    TCADArrayPoint points =
        touch == 1 ? TCADArrayPoint{start.End, start.Start} : TCADArrayPoint{start.Start, start.End};
    used[first] = true;
    std::size_t last = first;
    for (;;) {
        const TCADPoint end = points.back();
        bool extended = false;
        // Takes the first segment, other than the one just added, that has a point equal to the
        // chain's end and whose other point is not yet listed.
        for (std::size_t k = 0; k < segments.size() && !extended; ++k) {
            if (k == last)
                continue;
            if (PointsEqual(segments[k].Start, end) && !PointInArray(points, segments[k].End)) {
                points.push_back(segments[k].End);
                extended = true;
            } else if (PointsEqual(segments[k].End, end) && !PointInArray(points, segments[k].Start)) {
                points.push_back(segments[k].Start);
                extended = true;
            }
            if (extended) {
                used[k] = true;
                last = k;
            }
        }
        if (!extended || PointsEqual(points.back(), points.front()))
            break;
    }
    // A segment that joins two neighbours of the chain is part of it too: so
    // is the one that closes it, whose far point was listed already.
    for (std::size_t k = 0; k < segments.size(); ++k) {
        // For a square (0,0), (1,0), (1,1), (0,1), the walk lists four points; the side from (0,1)
        // wrapping to (0,0) matches the fourth line, which is marked used here.
        for (std::size_t i = 0; i < points.size() && !used[k] && points.size() > 2; ++i) {
            const TSegment side{points[i], points[(i + 1) % points.size()], 0};
            used[k] = SameSegment(side, segments[k]);
        }
    }
    return points;
}

} // namespace

std::unique_ptr<TElement> FillOutline(std::unique_ptr<TElement> block, TCADViewData* document) {
    const std::vector<TElement*> children = block->GetChildren().Items();
    const auto trigger =
        std::find_if(children.begin(), children.end(), [](const TElement* child) { return IsFilledPolygon(*child); });
    if (trigger == children.end())
        return block;

    // Lines drawn twice count once; the copies go with the line they repeat.
    std::vector<TSegment> segments;
    std::vector<std::vector<std::size_t>> copies;
    for (std::size_t i = 0; i < children.size(); ++i) {
        const auto* line = dynamic_cast<const TPolyLineGeometry*>(children[i]->GetGeometry());
        // Only polylines of exactly two points count; longer ones stay in the block untouched.
        if (!line || line->GeometryType() != gtPolyLine || line->GetPointArray().size() != 2)
            continue;
        TCADArrayPoint points = line->GetPointArray();
        // Compared in absolute coordinates so lines stored with different origins can meet; the
        // outline is turned back to relative before it is stored.
        PointsToAbsolute(points);
        const TSegment segment{points[0], points[1], i};
        const auto same = std::find_if(segments.begin(), segments.end(),
                                       [&](const TSegment& other) { return SameSegment(other, segment); });
        if (same != segments.end()) {
            // copies runs parallel to segments and holds the child indices of each repeated line.
            copies[static_cast<std::size_t>(same - segments.begin())].push_back(i);
            continue;
        }
        // Repeats do not count toward the limit; one more distinct line leaves the whole block as
        // it was.
        if (segments.size() == kMaxOutlineSegments)
            return block;
        segments.push_back(segment);
        copies.emplace_back();
    }
    if (segments.empty())
        return block;
    std::vector<bool> used(segments.size(), false);
    TCADArrayPoint outline = ChainOutline(segments, used);
    // A chain of two points, from a lone segment or one without neighbours, cannot enclose an
    // area.
    if (outline.size() < 3)
        return block;

    std::vector<bool> replaced(children.size(), false);
    replaced[static_cast<std::size_t>(trigger - children.begin())] = true;
    for (std::size_t s = 0; s < segments.size(); ++s) {
        if (!used[s])
            continue;
        replaced[segments[s].Child] = true;
        for (const std::size_t copy : copies[s])
            replaced[copy] = true;
    }

    auto polygon = std::make_unique<TElement>(document);
    PointsToRelative(outline);
    auto geometry = std::make_unique<TPolygonGeometry>();
    geometry->SetPointArray(outline);
    polygon->SetGeometry(std::move(geometry));
    auto style = std::make_unique<TAreaStyle>();
    style->GetAreaProperties().SetFillType(0);
    polygon->SetSharedStyle(std::move(style));

    // The block's name goes with it: every insert of the block carries it.
    auto result = std::make_unique<TElement>(document);
    result->SetName(block->GetName());
    // Each child pointer is then taken into a unique_ptr. A replaced child is destroyed at
    // continue, and the trigger's pointer is destroyed when the polygon is moved into child.
    block->GetChildren().Clear();
    for (std::size_t i = 0; i < children.size(); ++i) {
        std::unique_ptr<TElement> child(children[i]);
        if (children.begin() + static_cast<std::ptrdiff_t>(i) == trigger)
            child = std::move(polygon);
        else if (replaced[i])
            continue;
        result->AddChild(std::move(child));
    }
    return result;
}

} // namespace zor
