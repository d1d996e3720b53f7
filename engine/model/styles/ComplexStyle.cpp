/*
 * Implements the style kind that carries both area and text properties on top of the base's line
 * properties. Both sets are hooked on construction. They are written, read and assigned in the
 * same order, area before text, and the stored form depends on that order.
 */
#include "model/styles/ComplexStyle.h"

#include "model/styles/AreaStyle.h"
#include "model/styles/TextStyle.h"

namespace zor {

TComplexStyle::TComplexStyle() {
    Hook(areaProperties_);
    Hook(textProperties_);
}

std::unique_ptr<TStyle> TComplexStyle::NewStyle() const {
    return std::make_unique<TComplexStyle>();
}

void TComplexStyle::WriteProperties(io::Stream& stream) const {
    areaProperties_.SaveToStream(stream);
    textProperties_.SaveToStream(stream);
}

void TComplexStyle::ReadProperties(io::Stream& stream) {
    areaProperties_.LoadFromStream(stream);
    textProperties_.LoadFromStream(stream);
}

void TComplexStyle::AssignProperties(const TStyle& source) {
    if (const auto* complex = dynamic_cast<const TComplexStyle*>(&source)) {
        areaProperties_.Assign(complex->areaProperties_);
        textProperties_.Assign(complex->textProperties_);
    }
}

// A null target is ignored. The dynamic_cast chain stops at the first kind the target matches. A
// TLineStyle target gets only the line properties.
void TComplexStyle::AssignTo(TStyle* target) const {
    if (!target)
        return;
    target->GetLineProperties().Assign(GetLineProperties());
    if (auto* area = dynamic_cast<TAreaStyle*>(target)) {
        area->GetAreaProperties().Assign(areaProperties_);
    } else if (auto* text = dynamic_cast<TTextStyle*>(target)) {
        text->GetTextProperties().Assign(textProperties_);
    } else if (auto* complex = dynamic_cast<TComplexStyle*>(target)) {
        complex->areaProperties_.Assign(areaProperties_);
        complex->textProperties_.Assign(textProperties_);
    }
}

} // namespace zor
