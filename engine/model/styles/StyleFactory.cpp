/*
 * Maps a kind byte to a constructor through a small table, and writes or reads the style record:
 * the kind byte, the line properties, then the kind's own properties through WriteProperties or
 * ReadProperties. ReadStyle makes the default style first and loads into it, so an unknown kind
 * fails after only its byte is read.
 */
#include "model/styles/StyleFactory.h"

#include "model/styles/AreaStyle.h"
#include "model/styles/ComplexStyle.h"
#include "model/styles/LineStyle.h"
#include "model/styles/TextStyle.h"

#include <array>
#include <string>

namespace zor {

namespace {

template <class T>
std::unique_ptr<TStyle> Make() {
    return std::make_unique<T>();
}

// Indexed by kind byte; entry 0 is unused.
constexpr std::array<std::unique_ptr<TStyle> (*)(), 5> StyleClasses = {nullptr, &Make<TLineStyle>, &Make<TAreaStyle>,
                                                                       &Make<TComplexStyle>, &Make<TTextStyle>};

} // namespace

std::unique_ptr<TStyle> TStyleFactory::CreateStyle(std::uint8_t kind) const {
    // The bounds test comes before indexing: byte 7 fails the size test and byte 0 hits the empty
    // slot, and both give null.
    if (kind >= StyleClasses.size() || !StyleClasses[kind])
        return nullptr;
    return StyleClasses[kind]();
}

void TStyleFactory::WriteStyle(const TStyle& style, io::Stream& stream) const {
    stream.WriteUInt8(style.StyleType());
    style.GetLineProperties().SaveToStream(stream);
    style.WriteProperties(stream);
}

std::unique_ptr<TStyle> TStyleFactory::ReadStyle(io::Stream& stream) const {
    const std::uint8_t kind = stream.ReadUInt8();
    auto style = CreateStyle(kind);
    if (!style)
        throw io::DamagedRecordError("Damaged style record: unknown style kind " + std::to_string(kind));
    style->GetLineProperties().LoadFromStream(stream);
    style->ReadProperties(stream);
    return style;
}

const TStyleFactory& StyleFactory() {
    static const TStyleFactory factory;
    return factory;
}

} // namespace zor
