/*
 * Builds the painter tests' geometries, styles and elements as newly owned objects. Shape stores
 * points in any geometry kind, Frame and Text build on it, the style makers fill line, area and
 * text properties, and Element joins a geometry to a style.
 */
#pragma once

// Elements, styles and geometries for the painter's tests.

#include "model/elements/Element.h"
#include "model/geometry/CADGeometries.h"
#include "model/styles/AreaStyle.h"
#include "model/styles/ComplexStyle.h"
#include "model/styles/LineStyle.h"
#include "model/styles/TextStyle.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace zor::test {

// G needs a default constructor and SetPointArray; the points are stored as given, with no check
// of how many there are.
template <class G>
std::unique_ptr<G> Shape(TCADArrayPoint stored) {
    auto geometry = std::make_unique<G>();
    geometry->SetPointArray(stored);
    return geometry;
}

// A text or picture frame: centre and the two half-axis vectors.
template <class G>
std::unique_ptr<G> Frame(double cx, double cy, double halfWidth, double halfHeight) {
    // The points come in this order: the centre, the vertical half-axis, then the horizontal
    // half-axis pointing left.
    return Shape<G>({{cx, cy, 0}, {0, halfHeight, 0}, {-halfWidth, 0, 0}});
}

// With the defaults the frame is centred on the origin and is 40 wide by 10 high, with points
// (0,0,0), (0,5,0) and (-20,0,0).
inline std::unique_ptr<TTextGeometry> Text(const std::string& text, double halfWidth = 20, double halfHeight = 5) {
    auto geometry = Frame<TTextGeometry>(0, 0, halfWidth, halfHeight);
    geometry->SetText(text);
    return geometry;
}

inline std::unique_ptr<TStyle> LineStyle(std::int32_t color, std::int32_t width = 1, std::uint8_t lineType = 0) {
    auto style = std::make_unique<TLineStyle>();
    style->GetLineProperties().SetColor(color);
    style->GetLineProperties().SetWidth(width);
    style->GetLineProperties().SetLineType(lineType);
    return style;
}

inline std::unique_ptr<TAreaStyle> AreaStyle(std::int32_t lineColor, std::int32_t fillColor, std::uint8_t fillType) {
    auto style = std::make_unique<TAreaStyle>();
    style->GetLineProperties().SetColor(lineColor);
    style->GetAreaProperties().SetColor(fillColor);
    style->GetAreaProperties().SetFillType(fillType);
    return style;
}

inline std::unique_ptr<TComplexStyle> ComplexStyle(std::int32_t lineColor, const std::string& face = "Arial",
                                                   std::int32_t size = 9) {
    auto style = std::make_unique<TComplexStyle>();
    style->GetLineProperties().SetColor(lineColor);
    TCADFont& font = style->GetTextProperties().GetFont();
    font.SetName(face);
    font.SetSize(size);
    // The font takes the line colour too, so text and outline share one colour.
    font.SetColor(lineColor);
    return style;
}

inline std::unique_ptr<TElement> Element(std::unique_ptr<TGeometry> geometry, std::unique_ptr<TStyle> style) {
    auto element = std::make_unique<TElement>();
    element->SetGeometry(std::move(geometry));
    // A null style leaves the element with whatever style a new element has.
    if (style)
        element->SetStyle(std::move(style));
    return element;
}

} // namespace zor::test
