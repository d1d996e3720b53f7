/*
 * Draws a list of elements and batches runs of bare rectangles that share a pen and brush into one
 * Polygons call. Batching happens only in normal mode without an override. Any element that is not
 * a bare rectangle flushes the pending run first, so paint order is kept.
 */
#include "view/render/CADDrawGeometry.h"

#include "model/elements/Element.h"
#include "model/geometry/CADGeometries.h"

#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace zor {

namespace {

constexpr std::size_t kCorners = 4;

// An element drawn as its rectangle alone: no members, labels, connection
// point marks or crossings.
const TRectangleGeometry* BareRectangle(const TElement& element) {
    const TGeometry* geometry = element.GetGeometry();
    if (!geometry || geometry->GeometryType() != gtRectangle || element.GetKind() == etConnector)
        return nullptr;
    if (element.GetChildren().Count() > 0 || element.GetLabels().Count() > 0 ||
        element.GetConnectionPoints().GetCount() > 0)
        return nullptr;
    return static_cast<const TRectangleGeometry*>(geometry);
}

} // namespace

void TDrawGeometry::DrawElements(std::span<TElement* const> elements) {
    if (mode_ != dmNormal || HasOverride()) {
        for (TElement* element : elements)
            if (element)
                DrawElement(*element);
        return;
    }
    // The corners of the rectangles waiting, and the pen and brush they share.
    std::vector<gdi::Point> run;
    gdi::Pen runPen;
    gdi::Brush runBrush;
    // The run's pen and brush are swapped into the painter only for the draw and then swapped
    // back, so the current style survives; it may already belong to the next rectangle. The
    // changed flags make Realize select them each time.
    const auto flush = [&] {
        if (run.empty())
            return;
        std::swap(pen_, runPen);
        std::swap(brush_, runBrush);
        penChanged_ = brushChanged_ = true;
        Realize();
        // Each rectangle adds kCorners points, so the run is a sequence of four-point polygons.
        canvas_->Polygons(run, kCorners);
        run.clear();
        std::swap(pen_, runPen);
        std::swap(brush_, runBrush);
        penChanged_ = brushChanged_ = true;
    };
    // The style applied to the rectangle before, when nothing came between:
    // frames sharing one style apply it once.
    const TStyle* applied = nullptr;
    for (TElement* element : elements) {
        if (!element)
            continue;
        const TRectangleGeometry* rectangle = BareRectangle(*element);
        if (!rectangle) {
            flush();
            DrawElement(*element);
            applied = nullptr;
            continue;
        }
        const TStyle* style = std::as_const(*element).GetStyle();
        // A null style is reapplied for every rectangle, and a changed angle forces a reapply even
        // when the style is the same.
        if (!style || style != applied || element->GetAngle() != elementAngle_) {
            elementAngle_ = element->GetAngle();
            ApplyStyle(style, rectangle);
            applied = style;
        }
        if (canvas_->GetRasterMode() != gdi::RasterMode::Copy)
            canvas_->SetRasterMode(gdi::RasterMode::Copy);
        gdi::Point corners[kCorners];
        // A rectangle whose corners cannot be worked out, or whose stroke is hidden, adds nothing
        // and leaves the run open.
        if (!RectangleCorners(*rectangle, corners) || HiddenStroke(corners))
            continue;
        if (!run.empty() && !(pen_ == runPen && brush_ == runBrush))
            flush();
        if (run.empty()) {
            runPen = pen_;
            runBrush = brush_;
        }
        run.insert(run.end(), std::begin(corners), std::end(corners));
    }
    flush();
}

} // namespace zor
