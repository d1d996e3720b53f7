/*
 * Keeps the hop crossings of the document's connectors current by filing each connector's segments
 * on two spatial hash grids: segments with Orientation 0 on horizontals_, all others on others_.
 * Notices add connectors to touched_, or drop them at once when they are removed. Update then runs
 * Drop and Take on each touched connector; both record in crossed_ every connector whose
 * horizontals the old or new segments overlap. Cross then remakes those connectors' hops from the
 * others_ grid. A full Whole rebuild replaces this path when whole_ is set or the span line type
 * changes, and notices are ignored until that rebuild runs.
 */
#include "model/document/ConnectorCrossings.h"

#include "model/connectors/ConnectorElement.h"
#include "model/document/CADViewData.h"
#include "model/elements/Element.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zor {

namespace {

// A segment over more cells than this is tried against everything: a
// diagonal across the sheet would otherwise fill thousands of cells.
constexpr std::int64_t kMaxCells = 256;
// Boxes with a coordinate at or beyond this magnitude, or a non-finite one, go on the everywhere
// list, so Cell never casts an out-of-range quotient to an integer.
constexpr double kFarAway = 1e12;

bool Usable(double v) {
    return std::isfinite(v) && std::fabs(v) < kFarAway;
}

std::int64_t Key(std::int64_t x, std::int64_t y) {
    // Puts x in the high 32 bits and the low 32 bits of y in the rest: (1, -1) gives 0x1FFFFFFFF.
    return (x << 32) ^ (y & 0xffffffff);
}

TConnectorElement* AsConnector(TElement& element) {
    // Checks the kind first, so only elements of that kind pay for the cast.
    return element.GetKind() == etConnector ? dynamic_cast<TConnectorElement*>(&element) : nullptr;
}

template <class Visit>
void ForEachConnector(TElement& element, Visit visit, int depth = 0) {
    // Visits the element and then its descendants, so a group that is added or removed reports
    // every connector it holds.
    if (TConnectorElement* connector = AsConnector(element))
        visit(*connector);
    // Groups are not nested beyond the limit, but a damaged tree must not run away.
    if (depth < kMaxElementNesting)
        for (TElement* child : std::as_const(element).GetChildren().Items())
            ForEachConnector(*child, visit, depth + 1);
}

} // namespace

TConnectorCrossings::TConnectorCrossings(TCADViewData& document, double cellSize)
    : document_(document), cellSize_(cellSize > 0 ? cellSize : 32) {
    document_.Notices().Subscribe(*this);
}

TConnectorCrossings::~TConnectorCrossings() {
    document_.Notices().Unsubscribe(*this);
}

std::int64_t TConnectorCrossings::Cell(double v) const {
    // floor, not truncation, so that with size 32 the value -1 falls in cell -1 and 31 falls in
    // cell 0.
    return static_cast<std::int64_t>(std::floor(v / cellSize_));
}

TConnectorCrossings::TCells TConnectorCrossings::CellsOf(const TCADRect& box) const {
    if (!Usable(box.Left) || !Usable(box.Right) || !Usable(box.Bottom) || !Usable(box.Top))
        return {0, 0, 0, 0, true};
    const TCells cells{Cell(box.Left), Cell(box.Bottom), Cell(box.Right), Cell(box.Top), false};
    const std::int64_t count = (cells.right - cells.left + 1) * (cells.top - cells.bottom + 1);
    // With size 32, a diagonal from (0,0) to (1000,1000) spans cells 0..31 each way: 32 × 32 =
    // 1024 > 256, so it goes everywhere.
    return count > kMaxCells ? TCells{0, 0, 0, 0, true} : cells;
}

template <class Visit>
void TConnectorCrossings::ForEachCell(const TCells& cells, Visit visit) {
    for (std::int64_t x = cells.left; x <= cells.right; ++x)
        for (std::int64_t y = cells.bottom; y <= cells.top; ++y)
            visit(Key(x, y));
}

void TConnectorCrossings::Collect(const TGrid& grid, const TCADRect& box, std::vector<TRef>& found) const {
    // Everywhere refs lie over any box. When the box itself is everywhere, every cell's refs are
    // added too.
    found = grid.everywhere;
    const TCells cells = CellsOf(box);
    if (cells.everywhere) {
        for (const auto& [key, refs] : grid.cells)
            found.insert(found.end(), refs.begin(), refs.end());
    } else {
        ForEachCell(cells, [&](std::int64_t key) {
            const auto at = grid.cells.find(key);
            if (at != grid.cells.end())
                found.insert(found.end(), at->second.begin(), at->second.end());
        });
    }
    const auto order = [](const TRef& a, const TRef& b) {
        // std::less<> gives pointers a total order. Equal refs end up adjacent, which lets unique
        // remove a segment that was found in several cells.
        return a.connector != b.connector ? std::less<>()(a.connector, b.connector) : a.segment < b.segment;
    };
    std::sort(found.begin(), found.end(), order);
    found.erase(std::unique(found.begin(), found.end()), found.end());
}

void TConnectorCrossings::Update(TSpanLineType spanLineType) {
    // Segments depend on the span line type, so a changed type invalidates every filed segment.
    if (whole_ || spanLineType != spanLineType_) {
        spanLineType_ = spanLineType;
        Whole();
        return;
    }
    const TElements& listed = document_.GetElements();
    // Drop runs before Take, so NoteCrossed sees both the old and the new position. A connector no
    // longer listed is only dropped.
    for (TConnectorElement* connector : touched_) {
        Drop(*connector);
        if (listed.Contains(connector))
            Take(*connector);
    }
    touched_.clear();
    // A crossed connector that was dropped and not taken again has no segments, and segments_.at
    // in Cross would throw for it.
    for (TConnectorElement* connector : crossed_)
        if (segments_.count(connector))
            Cross(*connector);
    crossed_.clear();
}

void TConnectorCrossings::Whole() {
    segments_.clear();
    horizontals_ = {};
    others_ = {};
    touched_.clear();
    crossed_.clear();
    // All hops are computed here at once, so the grids below are filled without NoteCrossed, and
    // crossed_ stays empty.
    ComputeConnectorCrossings(document_.GetElements(), spanLineType_);
    for (TElement* element : document_.GetElements().Items()) {
        TConnectorElement* connector = element ? AsConnector(*element) : nullptr;
        // Filed without noting whose hops they cross: all were just made.
        if (connector && !segments_.count(connector)) {
            std::vector<TLineSegmentRecord> segments = ConnectorSegments(*connector, spanLineType_);
            for (std::size_t k = 0; k < segments.size(); ++k)
                File(segments[k], {connector, static_cast<std::int32_t>(k)});
            segments_[connector] = std::move(segments);
        }
    }
    // Cleared only after the rebuild, so notices up to this point were rightly ignored.
    whole_ = false;
}

void TConnectorCrossings::File(const TLineSegmentRecord& segment, const TRef& ref) {
    TGrid& grid = GridOf(segment);
    // The same box that File used, since segments_ keeps the filed segments unchanged, so Unfile
    // visits exactly the cells that File filled.
    const TCells cells = CellsOf(BoxOf(segment));
    if (cells.everywhere)
        grid.everywhere.push_back(ref);
    else
        ForEachCell(cells, [&](std::int64_t key) { grid.cells[key].push_back(ref); });
}

void TConnectorCrossings::Unfile(const TLineSegmentRecord& segment, const TRef& ref) {
    const auto erase = [](std::vector<TRef>& refs, const TRef& gone) {
        const auto at = std::find(refs.begin(), refs.end(), gone);
        if (at != refs.end()) {
            *at = refs.back();
            refs.pop_back();
        }
    };
    TGrid& grid = GridOf(segment);
    const TCells cells = CellsOf(BoxOf(segment));
    if (cells.everywhere) {
        erase(grid.everywhere, ref);
        return;
    }
    ForEachCell(cells, [&](std::int64_t key) {
        const auto cell = grid.cells.find(key);
        if (cell == grid.cells.end())
            return;
        erase(cell->second, ref);
        // Empty cells are erased, so the map does not keep keys of segments that have moved away.
        if (cell->second.empty())
            grid.cells.erase(cell);
    });
}

void TConnectorCrossings::NoteCrossed(const TLineSegmentRecord& segment) {
    // Only non-horizontal segments can lie over a horizontal, and hops are made only on
    // horizontals.
    if (segment.Orientation == 0)
        return;
    // scratch_ is reused across calls, so its capacity survives.
    Collect(horizontals_, BoxOf(segment), scratch_);
    for (const TRef& h : scratch_)
        crossed_.insert(h.connector);
}

void TConnectorCrossings::Take(TConnectorElement& connector) {
    std::vector<TLineSegmentRecord> segments = ConnectorSegments(connector, spanLineType_);
    for (std::size_t k = 0; k < segments.size(); ++k) {
        File(segments[k], {&connector, static_cast<std::int32_t>(k)});
        NoteCrossed(segments[k]);
    }
    // The connector's own horizontals are new, so its own hops must be made again.
    crossed_.insert(&connector);
    segments_[&connector] = std::move(segments);
}

void TConnectorCrossings::Drop(TConnectorElement& connector) {
    const auto found = segments_.find(&connector);
    if (found == segments_.end())
        return;
    // Uses the stored segments, that is, the old position, before they are erased.
    for (std::size_t k = 0; k < found->second.size(); ++k) {
        Unfile(found->second[k], {&connector, static_cast<std::int32_t>(k)});
        NoteCrossed(found->second[k]);
    }
    segments_.erase(found);
}

void TConnectorCrossings::Cross(TConnectorElement& connector) {
    // Every ref on the grids has an entry here: File and the segments_ assignment happen together,
    // and Drop unfiles before it erases.
    std::vector<TLineSegmentRecord>& segments = segments_.at(&connector);
    std::vector<TRef> over;
    for (TLineSegmentRecord& h : segments) {
        if (h.Orientation != 0)
            continue;
        // Old points are cleared first, because CrossSegment adds to CrossPoints.
        h.CrossPoints.clear();
        Collect(others_, BoxOf(h), over);
        for (const TRef& v : over)
            CrossSegment(h, segments_.at(v.connector)[static_cast<std::size_t>(v.segment)]);
    }
    BuildConnectorCrossings(connector, segments.data(), segments.size());
}

void TConnectorCrossings::Touch(TElement& element) {
    // A pending full rebuild will measure everything, so touching is skipped.
    if (whole_)
        return;
    ForEachConnector(element, [this](TConnectorElement& connector) { touched_.insert(&connector); });
}

void TConnectorCrossings::ElementAdded(TElement& element) {
    Touch(element);
}

void TConnectorCrossings::ElementChanged(TElement& element) {
    Touch(element);
}

void TConnectorCrossings::ElementRemoved(TElement& element) {
    if (whole_)
        return;
    // It may be freed right after: nothing may keep its address.
    ForEachConnector(element, [this](TConnectorElement& connector) {
        // Dropped now rather than touched, because Update would read a freed address. Drop still
        // records the neighbours whose hops this connector crossed.
        Drop(connector);
        touched_.erase(&connector);
        crossed_.erase(&connector);
    });
}

TConnectorCrossings& TCADViewData::GetConnectorCrossings() {
    // Made on first request with the default cell size of 32.
    if (!connectorCrossings_)
        connectorCrossings_ = std::make_unique<TConnectorCrossings>(*this);
    return *connectorCrossings_;
}

} // namespace zor
