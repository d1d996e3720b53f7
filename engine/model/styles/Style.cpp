/*
 * Routes property notices to the style's OnChange and copies styles: the line properties first,
 * then the kind's own records through AssignProperties.
 */
#include "model/styles/Style.h"

namespace zor {

TStyle::TStyle() {
    Hook(lineProperties_);
}

void TStyle::Hook(TStyleProperties& properties) {
    properties.OnChange = [this](TStyleProperties* sender) {
        if (OnChange)
            OnChange(sender);
    };
}

void TStyle::Assign(const TStyle& source) {
    if (source.StyleType() != StyleType())
        return;
    lineProperties_.Assign(source.lineProperties_);
    AssignProperties(source);
}

std::unique_ptr<TStyle> TStyle::Clone() const {
    // Assign copies only when NewStyle returned the same kind; otherwise the copy stays a default
    // style.
    auto copy = NewStyle();
    copy->Assign(*this);
    return copy;
}

} // namespace zor
