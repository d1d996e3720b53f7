#pragma once

#include "model/math/CADTypes.h"

namespace zor {

class TArrowHeadGeometry;
class TCADViewData;
class TElement;
class TElements;
class TLayer;
class TStyle;

// The triangle the painter draws at the end of an arrow line, in world
// coordinates (absolute points): its size comes from the style's arrow size,
// its tip is the line's second point. Empty for a line of fewer than two points.
TCADArrayPoint ArrowHeadTriangle(const TArrowHeadGeometry& geometry, const TStyle* style);

// What painting covers, which is more than the model's extent: arrow heads
// reach past their lines. An override is the style a layer paints its
// elements with in place of their own.
TCADRect PaintedExtent(const TElement& element, const TStyle* override = nullptr);
// Each element with its layer's style, when the layer has one.
TCADRect PaintedExtent(const TElements& elements);
// The elements of the visible layers.
TCADRect PaintedExtent(const TCADViewData& document);

// The style a layer paints its elements with, or none.
const TStyle* LayerStyle(const TLayer* layer);

} // namespace zor
