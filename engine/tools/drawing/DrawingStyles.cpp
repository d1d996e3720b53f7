/*
 * Builds the default styles for new figures. Each call returns a newly made style owned by the
 * caller, with line type 0 and colour 0. The area style also gets kNoFill and the given fill
 * colour.
 */
#include "tools/drawing/DrawingStyles.h"

namespace zor {

std::unique_ptr<TLineStyle> NewFigureLineStyle() {
    auto style = std::make_unique<TLineStyle>();
    style->GetLineProperties().SetLineType(0);
    style->GetLineProperties().SetColor(0);
    return style;
}

std::unique_ptr<TAreaStyle> NewFigureAreaStyle(std::int32_t fillColor) {
    auto style = std::make_unique<TAreaStyle>();
    style->GetLineProperties().SetLineType(0);
    style->GetLineProperties().SetColor(0);
    style->GetAreaProperties().SetFillType(kNoFill);
    style->GetAreaProperties().SetColor(fillColor);
    return style;
}

} // namespace zor
