/*
 * Keeps the font and alignment of text and moves them to and from a record: GUID, version,
 * charset, colour, height, name, pitch, size, style, then two alignment bytes. Loading reads every
 * field into locals before it touches the font. The font's own change notice is passed on as a
 * change of these properties.
 */
#include "model/styles/TextStyleProperties.h"

#include "model/records/RecordGuids.h"
#include "model/records/StreamUtils.h"

namespace zor {

namespace {
constexpr std::int32_t CurrentVersion = 1;
}

TTextStyleProperties::TTextStyleProperties() {
    // A font change reaches the owning style with this properties object as sender, not the font.
    font_.OnChange = [this](TCADFont*) { Changed(); };
}

void TTextStyleProperties::Assign(const TTextStyleProperties& source) {
    font_.Assign(source.font_);
    oldField_ = source.oldField_;
    horizontalAlign_ = source.horizontalAlign_;
    verticalAlign_ = source.verticalAlign_;
    Changed();
}

std::unique_ptr<TTextStyleProperties> TTextStyleProperties::Clone() const {
    auto copy = std::make_unique<TTextStyleProperties>();
    copy->Assign(*this);
    return copy;
}

void TTextStyleProperties::SaveToStream(io::Stream& stream) const {
    stream.WriteValues(TextStylePropertiesGuid, CurrentVersion, font_.GetCharset(), font_.GetColor(),
                       font_.GetHeight());
    WriteStreamString(font_.GetName(), stream);
    stream.WriteValues(font_.GetPitch(), font_.GetSize(), font_.GetStyle(), static_cast<std::uint8_t>(horizontalAlign_),
                       static_cast<std::uint8_t>(verticalAlign_));
}

void TTextStyleProperties::LoadFromStream(io::Stream& stream) {
    // Without the GUID the record has no version field; version 0 then selects the older trailing
    // int32 below.
    const std::int32_t version = com::ReadOptionalGuid(stream, TextStylePropertiesGuid) ? stream.ReadInt32() : 0;

    // Read everything before taking any of it, so a short record changes nothing.
    const std::uint8_t charset = stream.ReadUInt8();
    const std::int32_t color = stream.ReadInt32();
    const std::int32_t height = stream.ReadInt32();
    const std::string name = ReadStreamString(stream);
    const std::uint8_t pitch = stream.ReadUInt8();
    const std::int32_t size = stream.ReadInt32();
    const std::uint8_t style = stream.ReadUInt8();
    // Starts from the current values, so either form leaves the fields of the other form as they
    // were.
    std::uint8_t horizontalAlign = horizontalAlign_;
    std::uint8_t verticalAlign = verticalAlign_;
    std::int32_t oldField = oldField_;
    if (version == CurrentVersion) {
        horizontalAlign = stream.ReadUInt8();
        verticalAlign = stream.ReadUInt8();
    } else {
        oldField = stream.ReadInt32();
    }

    // In the stored order: the Size applied after the Height decides the height.
    font_.SetCharset(charset);
    font_.SetColor(color);
    font_.SetHeight(height);
    font_.SetName(name);
    font_.SetPitch(pitch);
    font_.SetSize(size);
    font_.SetStyle(style);
    // Any byte is kept as read, even one outside the named values.
    horizontalAlign_ = static_cast<TTextHorizontalAlign>(horizontalAlign);
    verticalAlign_ = static_cast<TTextVerticalAlign>(verticalAlign);
    oldField_ = oldField;
}

} // namespace zor
