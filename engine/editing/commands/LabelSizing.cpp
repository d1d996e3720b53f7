/*
 * Sizes a label's text rectangle. The font comes from the label's complex or text style, or else a
 * default font. The measurer gives the text's pixel size, a 4-pixel margin is added, and the
 * result is converted to world units and laid out as a rectangle at the label's centre.
 */
#include "editing/commands/LabelSizing.h"

#include "model/elements/Element.h"
#include "model/geometry/SimpleGeometry.h"
#include "model/geometry/TextMeasurer.h"
#include "model/math/CADMath.h"
#include "model/styles/CADFont.h"
#include "model/styles/ComplexStyle.h"
#include "model/styles/TextStyle.h"

namespace zor {

namespace {

constexpr std::int32_t kMarginPixels = 4;

const TCADFont& LabelFont(const TElement& label) {
    if (const auto* complex = dynamic_cast<const TComplexStyle*>(label.GetStyle()))
        return complex->GetTextProperties().GetFont();
    if (const auto* text = dynamic_cast<const TTextStyle*>(label.GetStyle()))
        return text->GetTextProperties().GetFont();
    // A label with neither style is measured in a default-constructed font.
    static const TCADFont fallback;
    return fallback;
}

} // namespace

TCADPoint LabelBoxSize(const TElement& label, const std::string& text, ITextMeasurer& measurer) {
    const TPoint pixels = measurer.MeasureText(LabelFont(label), text);
    return MakeCADPoint(measurer.PixelsToWorld(pixels.X + kMarginPixels),
                        measurer.PixelsToWorld(pixels.Y + kMarginPixels));
}

void SizeLabelToText(TElement& label, const std::string& text, ITextMeasurer& measurer) {
    auto* geometry = dynamic_cast<TSimpleGeometry*>(label.GetGeometry());
    if (!geometry)
        return;
    const TCADPoint centre = label.GetCenter();
    const TCADPoint d = LabelBoxSize(label, text, measurer);
    TCADArrayPoint points = MakeRectanglePoints(MakeCADPoint(0, d.Y), MakeCADPoint(d.X, 0), MakeCADPoint(d.X, d.Y));
    // Only the first point is replaced, by the label's centre; the other points stay as
    // MakeRectanglePoints gave them for a box of size d.
    points[0] = centre;
    geometry->SetPointArray(points);
}

} // namespace zor
