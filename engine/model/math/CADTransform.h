#pragma once

#include "model/math/CADMatrix.h"
#include "model/math/CADTypes.h"

#include <cstdint>
#include <vector>

namespace zor {

class TElement;
class TElements;

// Device points for painting: the point times the matrix, X and Y rounded to
// the nearest integer (halves to even) and clamped to the int32 range; a
// coordinate that is not a number gives 0.
TPoint TransformPointToDevice(const TCADPoint& point, const TCADMatrix& matrix);
// Points in the stored form (point 0 absolute, the others relative to it).
TArrayOfPoint TransformPointArray(const TCADArrayPoint& stored, const TCADMatrix& matrix);
TArrayOfPoint TransformAbsolutePointArray(const TCADArrayPoint& points, const TCADMatrix& matrix);

// Drags point index of a line, arrow-head line or arc element by offset; the
// other points stay. The labels and connection points of a two-point line
// follow its stretch and turn about the fixed end, unless the line has no
// length to stretch. An index outside the points changes nothing.
void MoveElementPoint(TElement& element, int index, const TCADPoint& offset);

// IDs of the elements that the running edit moves, each once; null when no
// edit is running.
using TMovedElementIDs = std::vector<std::int32_t>;

// After element moved: its connectors follow it, and so do those of its
// connector sockets and, nested, of its children. A connector whose two ends
// both move with this edit (the ends' elements or their groups listed) is
// shifted whole when element is its begin and left alone otherwise; any
// other connector has its end at element moved onto its connection point,
// keeping the path orthogonal. Without a list nothing is re-routed. A
// connector whose connection point index names no point is left alone.
void UpdateElementConnectors(TElement& element, const TMovedElementIDs* movedIDs, bool nested = false);

// For after the edit that moved the listed elements of elements: a connector
// with both ends moved was only shifted with its begin element, so after a
// turn, mirror or scale its ends may be off their connection points; each end
// that is gets moved back onto its point. Nothing changes after plain moves.
void RealignConnectorEnds(const TElements& elements, const TMovedElementIDs& movedIDs);

} // namespace zor
