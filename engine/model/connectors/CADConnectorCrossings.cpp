/*
 * Finds where connector paths cross and rebuilds each connector's crossing geometry with hops over
 * those points. ComputeConnectorCrossings gathers every connector's path segments into one vector.
 * FindSegmentCrossings tests each horizontal (orientation 0) against each other segment, by all
 * pairs or through a uniform grid, and records each hit in the horizontal's CrossPoints.
 * BuildConnectorCrossings then draws each segment as one straight line or, where it has crossings,
 * as straight pieces joined by half-circle hops. Only horizontals get hops, and two
 * non-horizontals are never tested against each other.
 */
#include "model/connectors/CADConnectorCrossings.h"

#include "model/connectors/CADConnectorLine.h"
#include "model/connectors/ConnectorElement.h"
#include "model/geometry/CollectionGeometry.h"
#include "model/geometry/SimpleGeometry.h"
#include "model/math/CADMath.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <numbers>
#include <unordered_set>
#include <utility>

namespace zor {

namespace {

// A hop clears each crossing by this much on either side.
constexpr double kHopClearance = 1;
// Crossings closer than this share one hop.
constexpr double kRunGap = 2;
// Below this many pairs the grid costs more than it saves.
constexpr std::size_t kPairsForGrid = 16384;
constexpr int kMaxGridSide = 1024;
// Grid entries allowed per segment on average before the grid is given up.
constexpr std::size_t kGridEntriesPerSegment = 64;

bool IsHorizontal(const TCADPoint& a, const TCADPoint& b) {
    const double angle = LineAngle(a, b);
    // Both directions count: a path running right to left has an angle of plus or minus pi.
    return SameValue(angle, 0) || SameValue(std::fabs(angle), std::numbers::pi);
}

void AllPairs(std::vector<TLineSegmentRecord>& s, const std::vector<std::size_t>& hs,
              const std::vector<std::size_t>& vs) {
    for (const std::size_t h : hs)
        for (const std::size_t v : vs)
            CrossSegment(s[h], s[v]);
}

bool IsFinite(const TCADRect& b) {
    return std::isfinite(b.Left) && std::isfinite(b.Right) && std::isfinite(b.Bottom) && std::isfinite(b.Top);
}

int ClampedCount(double v) {
    // NaN, zero and any value up to 1 give one cell; 3.2 gives 4; 5000 gives 1024.
    if (!(v > 1))
        return 1;
    if (v >= kMaxGridSide)
        return kMaxGridSide;
    return static_cast<int>(std::ceil(v));
}

// Cells along one axis. Cell() never decreases with its argument, so two
// closed intervals that overlap always share a cell.
struct TAxis {
    double Origin = 0;
    double Size = 1;
    int Count = 1;

    TAxis(double low, double high, int count) {
        const double size = (high - low) / count;
        // A degenerate axis keeps Origin 0, Size 1 and Count 1, and for those values Cell always
        // answers 0.
        if (count > 1 && std::isfinite(size) && size > 0) {
            Origin = low;
            Size = size;
            Count = count;
        }
    }

    int Cell(double v) const {
        const double t = std::floor((v - Origin) / Size);
        // This test also catches NaN. With Origin 0, Size 10 and Count 4, -3 gives 0, 25 gives 2
        // and 100 gives 3.
        if (!(t > 0))
            return 0;
        if (t >= Count - 1)
            return Count - 1;
        return static_cast<int>(t);
    }
};

struct TCellRange {
    int Col0, Col1, Row0, Row1;

    std::size_t Cells() const {
        // The bounds are inclusive: columns 2 to 3 of row 0 make 2 cells.
        return static_cast<std::size_t>(Col1 - Col0 + 1) * static_cast<std::size_t>(Row1 - Row0 + 1);
    }
};

// The grid covers where most segments lie; a few far away only crowd the
// edge cells, which Cell() clamps to.
TCADRect CoreBounds(const std::vector<TLineSegmentRecord>& s, const std::vector<std::size_t>& hs,
                    const std::vector<TCADRect>& boxes) {
    std::vector<double> xs;
    std::vector<double> ys;
    const auto collect = [&xs, &ys](const TCADRect& b) {
        if (!IsFinite(b))
            return;
        xs.insert(xs.end(), {b.Left, b.Right});
        ys.insert(ys.end(), {b.Bottom, b.Top});
    };
    for (const TCADRect& b : boxes)
        collect(b);
    for (const std::size_t h : hs)
        collect(BoxOf(s[h]));
    const auto range = [](std::vector<double>& v) {
        if (v.empty())
            return std::pair{0.0, 0.0};
        // One percent of the values is dropped at each end. Of 1000 coordinates, the low bound is
        // the 11th smallest and the high bound the 11th largest; with fewer than 100 values cut is
        // 0 and the true extremes are used.
        const std::size_t cut = v.size() / 100;
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(cut), v.end());
        const double low = v[cut];
        std::nth_element(v.begin(), v.end() - 1 - static_cast<std::ptrdiff_t>(cut), v.end());
        return std::pair{low, v[v.size() - 1 - cut]};
    };
    const auto [left, right] = range(xs);
    const auto [bottom, top] = range(ys);
    // An empty collection gives a zero-size box, which GridSearch treats as a single cell.
    return {left, top, right, bottom};
}

// Segments of orientation 1 filed under every cell their bounds touch; those
// too wide for the grid (or not finite) are tried against every horizontal.
// A horizontal is tried against the segments of the cells its bounds touch,
// so every pair whose bounds overlap is tried, in the all-pairs order.
// Returns false, having done nothing, when the grid would grow too large.
bool GridSearch(std::vector<TLineSegmentRecord>& s, const std::vector<std::size_t>& hs,
                const std::vector<std::size_t>& vs) {
    std::vector<TCADRect> boxes(vs.size());
    for (std::size_t i = 0; i < vs.size(); ++i)
        boxes[i] = BoxOf(s[vs[i]]);
    const TCADRect all = CoreBounds(s, hs, boxes);

    // About one cell per segment, square where the sheet allows.
    const double target = static_cast<double>(std::max<std::size_t>(vs.size(), 1));
    const double width = all.Right - all.Left;
    const double height = all.Top - all.Bottom;
    int cols = 1;
    int rows = 1;
    if (width > 0 && height > 0) {
        // Cells have side sqrt(area / target). A box 400 by 100 with 100 segments gives side 20,
        // so 20 columns by 5 rows.
        const double side = std::sqrt(width * height / target);
        cols = ClampedCount(width / side);
        rows = ClampedCount(height / side);
    } else if (width > 0) {
        cols = ClampedCount(target);
    } else if (height > 0) {
        rows = ClampedCount(target);
    }
    const TAxis x(all.Left, all.Right, cols);
    const TAxis y(all.Bottom, all.Top, rows);
    // A box that spans more cells than twice the longer side count skips the grid and goes to
    // everywhere; on a 20 by 5 grid that limit is 40 cells.
    const std::size_t maxSpan = 2 * static_cast<std::size_t>(std::max(x.Count, y.Count));
    const auto rangeOf = [&x, &y](const TCADRect& b) {
        return TCellRange{x.Cell(b.Left), x.Cell(b.Right), y.Cell(b.Bottom), y.Cell(b.Top)};
    };
    const auto fits = [maxSpan](const TCADRect& b, const TCellRange& r) { return IsFinite(b) && r.Cells() <= maxSpan; };

    // Cell lists in one array: first a count per cell, then the start of each list.
    const std::size_t cells = static_cast<std::size_t>(x.Count) * static_cast<std::size_t>(y.Count);
    // At first, start[cell + 1] counts the entries of cell. The running sum below then turns
    // start[cell] into the first index of that cell's list and start[cells] into the total
    // entries.
    std::vector<std::size_t> start(cells + 1, 0);
    std::vector<std::size_t> everywhere;
    std::vector<TCellRange> ranges(vs.size());
    std::size_t entries = 0;
    for (std::size_t i = 0; i < vs.size(); ++i) {
        ranges[i] = rangeOf(boxes[i]);
        if (!fits(boxes[i], ranges[i])) {
            everywhere.push_back(i);
            continue;
        }
        entries += ranges[i].Cells();
        for (int r = ranges[i].Row0; r <= ranges[i].Row1; ++r)
            for (int c = ranges[i].Col0; c <= ranges[i].Col1; ++c)
                ++start[static_cast<std::size_t>(r) * x.Count + c + 1];
    }
    // This check comes before the entry array is allocated and before any segment record is
    // touched, so a false return leaves the records as they were.
    if (entries > kGridEntriesPerSegment * (vs.size() + hs.size()))
        return false;
    for (std::size_t c = 0; c < cells; ++c)
        start[c + 1] += start[c];
    std::vector<std::size_t> items(entries);
    // One write cursor per cell, advanced as each list is filled.
    std::vector<std::size_t> fill(start.begin(), start.end() - 1);
    for (std::size_t i = 0; i < vs.size(); ++i) {
        if (!fits(boxes[i], ranges[i]))
            continue;
        for (int r = ranges[i].Row0; r <= ranges[i].Row1; ++r)
            for (int c = ranges[i].Col0; c <= ranges[i].Col1; ++c)
                items[fill[static_cast<std::size_t>(r) * x.Count + c]++] = i;
    }

    constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
    // seenBy holds the last horizontal that took each segment. A segment filed under several cells
    // is therefore added once per horizontal, with no reset needed between horizontals.
    std::vector<std::size_t> seenBy(vs.size(), kNone);
    std::vector<std::size_t> candidates;
    for (std::size_t hi = 0; hi < hs.size(); ++hi) {
        TLineSegmentRecord& h = s[hs[hi]];
        const TCADRect box = BoxOf(h);
        const TCellRange range = rangeOf(box);
        if (!fits(box, range)) {
            for (const std::size_t v : vs)
                CrossSegment(h, s[v]);
            continue;
        }
        // Segments in everywhere are never filed under cells, so they cannot appear twice.
        candidates = everywhere;
        for (int r = range.Row0; r <= range.Row1; ++r)
            for (int c = range.Col0; c <= range.Col1; ++c) {
                const std::size_t cell = static_cast<std::size_t>(r) * x.Count + c;
                for (std::size_t k = start[cell]; k < start[cell + 1]; ++k)
                    if (seenBy[items[k]] != hi) {
                        seenBy[items[k]] = hi;
                        candidates.push_back(items[k]);
                    }
            }
        // Sorting by index tries the candidates in all-pairs order, so CrossPoints fill in the
        // same order on either path.
        std::sort(candidates.begin(), candidates.end());
        for (const std::size_t i : candidates)
            CrossSegment(h, s[vs[i]]);
    }
    return true;
}

void Add(TGeometries& parts, std::unique_ptr<TGeometry> geometry) {
    parts.Add(geometry);
}

template <class T>
std::unique_ptr<TGeometry> Simple(TCADArrayPoint points) {
    auto geometry = std::make_unique<T>();
    // The points are converted to the stored form, relative to the first point, before
    // SetPointArray.
    PointsToRelative(points);
    geometry->SetPointArray(points);
    return geometry;
}

std::unique_ptr<TGeometry> Straight(const TCADPoint& a, const TCADPoint& b) {
    return Simple<TPolyLineGeometry>({a, b});
}

// A half circle over the crossings from x1 to x2, bulging towards +Y.
std::unique_ptr<TGeometry> Hop(double x1, double x2, double y) {
    const double cx = MidPoint(MakeCADPoint(x1, y), MakeCADPoint(x2, y)).X;
    // Example: x1 10, x2 11 and y 0 give centre 10.5 and radius 1.5, so the arc runs from (9,0)
    // over (10.5,1.5) to (12,0).
    const double r = (std::fabs(x2 - x1) + 2 * kHopClearance) / 2;
    return Simple<TArcGeometry>({MakeCADPoint(cx - r, y), MakeCADPoint(cx, y + r), MakeCADPoint(cx + r, y)});
}

// A horizontal segment with crossings, drawn from left to right.
std::unique_ptr<TGeometry> HoppingSegment(const TLineSegmentRecord& h) {
    const bool rightward = h.Points[0].X <= h.Points[1].X;
    const TCADPoint& left = h.Points[rightward ? 0 : 1];
    const TCADPoint& right = h.Points[rightward ? 1 : 0];
    // The segment is horizontal, so either end's Y serves.
    const double y = left.Y;
    std::vector<double> xs;
    xs.reserve(h.CrossPoints.size());
    for (const TCADPoint& p : h.CrossPoints)
        xs.push_back(p.X);
    std::sort(xs.begin(), xs.end());

    auto parts = std::make_unique<TGeometries>();
    // This is only called for a segment with crossings, so xs.front() and xs.back() exist.
    Add(*parts, Straight(left, MakeCADPoint(xs.front() - kHopClearance, y)));
    for (std::size_t i = 0; i < xs.size();) {
        std::size_t j = i;
        // Example with crossings at 10, 11.5 and 20. The first two are under 2 apart and share one
        // hop from 9 to 12.5. A straight piece runs from 12.5 to 19, and 20 gets its own hop from
        // 19 to 21.
        while (j + 1 < xs.size() && xs[j + 1] - xs[j] < kRunGap)
            ++j;
        Add(*parts, Hop(xs[i], xs[j], y));
        if (j + 1 < xs.size())
            Add(*parts, Straight(MakeCADPoint(xs[j] + kHopClearance, y), MakeCADPoint(xs[j + 1] - kHopClearance, y)));
        i = j + 1;
    }
    Add(*parts, Straight(MakeCADPoint(xs.back() + kHopClearance, y), right));
    return parts;
}

} // namespace

TCADRect BoxOf(const TLineSegmentRecord& segment) {
    const auto [left, right] = std::minmax(segment.Points[0].X, segment.Points[1].X);
    const auto [bottom, top] = std::minmax(segment.Points[0].Y, segment.Points[1].Y);
    return {left, top, right, bottom};
}

void CrossSegment(TLineSegmentRecord& h, const TLineSegmentRecord& v) {
    TCADPoint x;
    if (SegmentIntersection(h.Points[0], h.Points[1], v.Points[0], v.Points[1], x) != 1)
        return;
    for (const TCADPoint& end : {h.Points[0], h.Points[1], v.Points[0], v.Points[1]})
        if (SamePathPoint(x, end))
            return;
    // The crossing is recorded on the horizontal only; v is left unchanged.
    h.CrossPoints.push_back(x);
}

void FindSegmentCrossings(std::vector<TLineSegmentRecord>& segments, TCrossingSearch search) {
    std::vector<std::size_t> hs;
    std::vector<std::size_t> vs;
    for (std::size_t i = 0; i < segments.size(); ++i)
        (segments[i].Orientation == 0 ? hs : vs).push_back(i);
    if (hs.empty() || vs.empty())
        return;
    // csAuto switches to the grid above 16384 pairs; 200 horizontals by 100 others makes 20000, so
    // it uses the grid. If the grid gives up, all pairs are tried instead.
    const bool grid = search == csGrid || (search == csAuto && hs.size() * vs.size() > kPairsForGrid);
    if (!grid || !GridSearch(segments, hs, vs))
        AllPairs(segments, hs, vs);
}

std::vector<TLineSegmentRecord> ConnectorSegments(TConnectorElement& connector, TSpanLineType spanLineType) {
    std::vector<TLineSegmentRecord> segments;
    const TCADArrayPoint path = GetConnectorPath(connector);
    for (std::size_t k = 1; k < path.size(); ++k) {
        TLineSegmentRecord& segment = segments.emplace_back();
        segment.Points = {path[k - 1], path[k]};
        // Index k is the path position of the segment's end point, starting at 1.
        segment.Index = static_cast<int>(k);
        segment.Connector = &connector;
        // With sltCross the orientation is left as the record was constructed.
        if (spanLineType != sltCross)
            segment.Orientation = IsHorizontal(path[k - 1], path[k]) ? 0 : 1;
    }
    return segments;
}

void BuildConnectorCrossings(TConnectorElement& connector, const TLineSegmentRecord* segments, std::size_t count) {
    TGeometries& crossings = connector.GetCrossings();
    // The previous crossing geometry is cleared first, leaving one part per segment in path order.
    crossings.Clear();
    for (std::size_t i = 0; i < count; ++i) {
        const TLineSegmentRecord& segment = segments[i];
        Add(crossings,
            segment.CrossPoints.empty() ? Straight(segment.Points[0], segment.Points[1]) : HoppingSegment(segment));
    }
}

void ComputeConnectorCrossings(const TElements& list, TSpanLineType spanLineType) {
    // Where each connector's segments start; a connector listed twice gets
    // its parts at its first listing only: its second set of segments
    // crosses the same points again, which fall into the same hops.
    struct TStart {
        TConnectorElement* connector;
        std::size_t from;
        bool first;
    };
    std::vector<TStart> starts;
    std::vector<TLineSegmentRecord> segments;
    // Reserves room for about three segments per listed element.
    segments.reserve(static_cast<std::size_t>(list.Count()) * 3);
    std::unordered_set<const TConnectorElement*> seen;
    for (TElement* element : list.Items()) {
        auto* connector =
            element && element->GetKind() == etConnector ? dynamic_cast<TConnectorElement*>(element) : nullptr;
        if (!connector)
            continue;
        // seen.insert(...).second is true only at a connector's first listing.
        starts.push_back({connector, segments.size(), seen.insert(connector).second});
        for (TLineSegmentRecord& segment : ConnectorSegments(*connector, spanLineType))
            segments.push_back(std::move(segment));
    }
    // The segments of all connectors are searched together, each connector's own included, so
    // crossings both between connectors and within one path are found.
    FindSegmentCrossings(segments);
    for (std::size_t i = 0; i < starts.size(); ++i) {
        // A connector's segments run up to where the next connector's segments begin, or to the
        // end of the vector.
        const std::size_t to = i + 1 < starts.size() ? starts[i + 1].from : segments.size();
        if (starts[i].first)
            BuildConnectorCrossings(*starts[i].connector, segments.data() + starts[i].from, to - starts[i].from);
    }
}

} // namespace zor
