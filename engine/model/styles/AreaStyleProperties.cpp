/*
 * Keeps the brush fields of an area style, changes them through SetField, and stores them as a
 * fixed run: colour, two reserved bytes, two padding bytes, a reserved int32 and the fill type.
 */
#include "model/styles/AreaStyleProperties.h"

namespace zor {

void TAreaStyleProperties::SetColor(std::int32_t color) {
    SetField(color_, color);
}

void TAreaStyleProperties::SetFillType(std::uint8_t fillType) {
    SetField(fillType_, fillType);
}

void TAreaStyleProperties::Assign(const TAreaStyleProperties& source) {
    color_ = source.color_;
    reserved1_ = source.reserved1_;
    reserved2_ = source.reserved2_;
    reserved3_ = source.reserved3_;
    fillType_ = source.fillType_;
    // Changed is called once after copying, whether or not any field differed.
    Changed();
}

std::unique_ptr<TAreaStyleProperties> TAreaStyleProperties::Clone() const {
    auto copy = std::make_unique<TAreaStyleProperties>();
    copy->Assign(*this);
    return copy;
}

void TAreaStyleProperties::SaveToStream(io::Stream& stream) const {
    // The padding read by LoadFromStream is written back as it was, so a record that is loaded and
    // saved keeps those bytes.
    stream.WriteValues(color_, reserved1_, reserved2_, padding_, reserved3_, fillType_);
}

void TAreaStyleProperties::LoadFromStream(io::Stream& stream) {
    // Read everything before taking any of it, so a short record changes nothing.
    const std::int32_t color = stream.ReadInt32();
    const std::uint8_t reserved1 = stream.ReadUInt8();
    const std::uint8_t reserved2 = stream.ReadUInt8();
    std::array<std::uint8_t, 2> padding;
    stream.ReadBuffer(padding.data(), padding.size());
    const std::int32_t reserved3 = stream.ReadInt32();
    // The fill type is the last field read, so storing it at once still changes nothing when any
    // earlier read fails.
    fillType_ = stream.ReadUInt8();
    color_ = color;
    reserved1_ = reserved1;
    reserved2_ = reserved2;
    padding_ = padding;
    reserved3_ = reserved3;
}

} // namespace zor
