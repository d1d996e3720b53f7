#pragma once

#include "model/styles/StyleProperties.h"

#include <array>
#include <cstdint>
#include <memory>

namespace zor {

// The line type that draws no line: a shape with a fill and no outline.
inline constexpr std::uint8_t kNoOutline = 9;

// Pen of a style: colour, width in device pixels, dash pattern and arrow size.
class TLineStyleProperties : public TStyleProperties {
public:
    std::int32_t GetColor() const { return color_; }
    std::uint8_t GetReserved() const { return reserved_; }
    std::int32_t GetWidth() const { return width_; }
    std::uint8_t GetLineType() const { return lineType_; }
    std::int32_t GetArrowSize() const { return arrowSize_; }

    void SetColor(std::int32_t color);
    void SetWidth(std::int32_t width);
    void SetLineType(std::uint8_t lineType);
    // No change notice.
    void SetArrowSize(std::int32_t arrowSize) { arrowSize_ = arrowSize; }

    // Copies every field but the padding, then notifies.
    void Assign(const TLineStyleProperties& source);
    std::unique_ptr<TLineStyleProperties> Clone() const;

    void SaveToStream(io::Stream& stream) const override;
    // Takes a record without GUID, and any version other than 1, as the older
    // 13-byte form, which leaves ArrowSize as it is.
    void LoadFromStream(io::Stream& stream) override;

private:
    std::int32_t color_ = 0;
    std::uint8_t reserved_ = 0;
    // Padding bytes go back out as they were read, so records re-save unchanged.
    std::array<std::uint8_t, 3> padding1_{};
    std::int32_t width_ = 1;
    std::uint8_t lineType_ = 0;
    std::array<std::uint8_t, 3> padding2_{};
    std::int32_t arrowSize_ = 0;
};

} // namespace zor
