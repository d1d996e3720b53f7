#pragma once

#include <memory>

namespace zor {

class TCADViewData;
class TElement;

// Some writers draw a filled shape in a block as a solid polygon plus its
// outline in loose two-point lines. When a block has such a polygon (more
// than 2 points, solid fill), its loose lines are chained into one outline,
// which replaces the chained lines and the polygon as one filled polygon;
// the block's other children stay, in their order. A chain of fewer than 3
// points, or a block with very many lines, leaves the block as it is.
// Returns the block, or the new element, of the same name, that takes its place.
std::unique_ptr<TElement> FillOutline(std::unique_ptr<TElement> block, TCADViewData* document);

} // namespace zor
