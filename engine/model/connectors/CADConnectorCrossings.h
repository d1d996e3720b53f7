#pragma once

// Where connector lines cross, rebuilt before every paint so that horizontal
// segments can hop over the others.

#include "model/math/CADTypes.h"

#include <array>
#include <cstdint>
#include <vector>

namespace zor {

class TConnectorElement;
class TElements;

// One connector segment taking part in a crossings computation.
struct TLineSegmentRecord {
    // Absolute end points, in path order.
    std::array<TCADPoint, 2> Points{};
    // k: the segment runs from path point k - 1 to point k.
    int Index = 0;
    TConnectorElement* Connector = nullptr;
    // 0 horizontal; 1 any other direction, also when not classified.
    std::uint8_t Orientation = 1;
    // Where segments of orientation 1 cross this one, in the order found.
    TCADArrayPoint CrossPoints;
};

enum TCrossingSearch : std::uint8_t {
    // Every horizontal against every other segment: the definition.
    csAllPairs,
    // Only pairs whose bounds share a cell of a uniform grid; same result.
    csGrid,
    // Pairs for small sheets, the grid for large ones.
    csAuto,
};

// The bounds of the segment.
TCADRect BoxOf(const TLineSegmentRecord& segment);

// Adds to h's CrossPoints where v crosses it in a single point that is an end
// of neither: the definition of a crossing, shared by every search.
void CrossSegment(TLineSegmentRecord& h, const TLineSegmentRecord& v);

// The connector's path segments, classified for the span line type; no
// crossings yet.
std::vector<TLineSegmentRecord> ConnectorSegments(TConnectorElement& connector, TSpanLineType spanLineType);

// Makes the connector's Crossings collection anew from its segments with
// their crossings: one part per segment, a plain two-point polyline, except
// that a segment that others cross becomes a collection of straight pieces
// and half-circle hops, from left to right.
void BuildConnectorCrossings(TConnectorElement& connector, const TLineSegmentRecord* segments, std::size_t count);

// Fills CrossPoints of every horizontal record: the points where a record of
// orientation 1 crosses it in a single point that is an end of neither.
void FindSegmentCrossings(std::vector<TLineSegmentRecord>& segments, TCrossingSearch search = csAuto);

// Rebuilds the Crossings collection of every connector in list: one part per
// path segment, a plain two-point polyline, except that with sltRoundness a
// horizontal segment that others cross becomes a collection of straight
// pieces and half-circle hops, from left to right.
void ComputeConnectorCrossings(const TElements& list, TSpanLineType spanLineType);

} // namespace zor
