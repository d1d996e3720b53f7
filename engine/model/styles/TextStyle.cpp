/*
 * Kind-4 style: hooks its text properties into the style's change notices and adds their record
 * after the line record when writing, reading and copying.
 */
#include "model/styles/TextStyle.h"

namespace zor {

TTextStyle::TTextStyle() {
    Hook(textProperties_);
}

std::unique_ptr<TStyle> TTextStyle::NewStyle() const {
    return std::make_unique<TTextStyle>();
}

void TTextStyle::WriteProperties(io::Stream& stream) const {
    textProperties_.SaveToStream(stream);
}

void TTextStyle::ReadProperties(io::Stream& stream) {
    textProperties_.LoadFromStream(stream);
}

void TTextStyle::AssignProperties(const TStyle& source) {
    if (const auto* text = dynamic_cast<const TTextStyle*>(&source))
        textProperties_.Assign(text->textProperties_);
}

} // namespace zor
