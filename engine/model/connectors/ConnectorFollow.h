#pragma once

#include <cstdint>
#include <vector>

namespace zor {

class TElement;
class TElements;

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
