/*
 * Keeps the pen fields of a style, changed through SetField, and stores them behind a GUID and a
 * version number. Loading accepts records without the GUID as version 0, which end after the line
 * type; only version 1 carries the second padding and the arrow size.
 */
#include "model/styles/LineStyleProperties.h"

#include "model/records/RecordGuids.h"

namespace zor {

namespace {
constexpr std::int32_t CurrentVersion = 1;
}

void TLineStyleProperties::SetColor(std::int32_t color) {
    SetField(color_, color);
}

void TLineStyleProperties::SetWidth(std::int32_t width) {
    SetField(width_, width);
}

void TLineStyleProperties::SetLineType(std::uint8_t lineType) {
    SetField(lineType_, lineType);
}

void TLineStyleProperties::Assign(const TLineStyleProperties& source) {
    color_ = source.color_;
    reserved_ = source.reserved_;
    width_ = source.width_;
    lineType_ = source.lineType_;
    arrowSize_ = source.arrowSize_;
    // Changed is called once after copying, whether or not anything differed; padding is not
    // copied.
    Changed();
}

std::unique_ptr<TLineStyleProperties> TLineStyleProperties::Clone() const {
    auto copy = std::make_unique<TLineStyleProperties>();
    copy->Assign(*this);
    return copy;
}

void TLineStyleProperties::SaveToStream(io::Stream& stream) const {
    // Always writes CurrentVersion, so a version 0 record that is loaded and saved comes out as
    // version 1.
    stream.WriteValues(LineStylePropertiesGuid, CurrentVersion, color_, reserved_, padding1_, width_, lineType_,
                       padding2_, arrowSize_);
}

void TLineStyleProperties::LoadFromStream(io::Stream& stream) {
    // Without the GUID the version is taken as 0, and no version field is read.
    const std::int32_t version = com::ReadOptionalGuid(stream, LineStylePropertiesGuid) ? stream.ReadInt32() : 0;

    // Read everything before taking any of it, so a short record changes nothing.
    const std::int32_t color = stream.ReadInt32();
    const std::uint8_t reserved = stream.ReadUInt8();
    std::array<std::uint8_t, 3> padding1;
    stream.ReadBuffer(padding1.data(), padding1.size());
    const std::int32_t width = stream.ReadInt32();
    const std::uint8_t lineType = stream.ReadUInt8();
    // Any version other than 1 stops after the line type and leaves arrowSize_ and padding2_ as
    // they were.
    if (version == CurrentVersion) {
        std::array<std::uint8_t, 3> padding2;
        stream.ReadBuffer(padding2.data(), padding2.size());
        arrowSize_ = stream.ReadInt32();
        padding2_ = padding2;
    }
    color_ = color;
    reserved_ = reserved;
    padding1_ = padding1;
    width_ = width;
    lineType_ = lineType;
}

} // namespace zor
