/*
 * Implements the area style kind, which adds one TAreaStyleProperties to the base style: it is
 * hooked in on construction, and writing, reading and assigning each pass straight through to it.
 */
#include "model/styles/AreaStyle.h"

namespace zor {

TAreaStyle::TAreaStyle() {
    Hook(areaProperties_);
}

std::unique_ptr<TStyle> TAreaStyle::NewStyle() const {
    return std::make_unique<TAreaStyle>();
}

void TAreaStyle::WriteProperties(io::Stream& stream) const {
    areaProperties_.SaveToStream(stream);
}

void TAreaStyle::ReadProperties(io::Stream& stream) {
    areaProperties_.LoadFromStream(stream);
}

void TAreaStyle::AssignProperties(const TStyle& source) {
    // A source of any other kind copies nothing here.
    if (const auto* area = dynamic_cast<const TAreaStyle*>(&source))
        areaProperties_.Assign(area->areaProperties_);
}

} // namespace zor
