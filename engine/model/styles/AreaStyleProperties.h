#pragma once

#include "model/styles/StyleProperties.h"

#include <array>
#include <cstdint>
#include <memory>

namespace zor {

inline constexpr std::uint8_t kSolidFill = 0;
inline constexpr std::uint8_t kNoFill = 1;

// Brush of a closed shape. FillType: 0 solid, 1 no fill, 2 horizontal, 3
// vertical, 4 forward diagonal, 5 backward diagonal, 6 cross, 7 diagonal cross.
class TAreaStyleProperties : public TStyleProperties {
public:
    std::int32_t GetColor() const { return color_; }
    std::uint8_t GetReserved1() const { return reserved1_; }
    std::uint8_t GetReserved2() const { return reserved2_; }
    std::int32_t GetReserved3() const { return reserved3_; }
    std::uint8_t GetFillType() const { return fillType_; }

    void SetColor(std::int32_t color);
    void SetFillType(std::uint8_t fillType);

    // Copies every field but the padding, then notifies.
    void Assign(const TAreaStyleProperties& source);
    std::unique_ptr<TAreaStyleProperties> Clone() const;

    void SaveToStream(io::Stream& stream) const override;
    void LoadFromStream(io::Stream& stream) override;

private:
    std::int32_t color_ = 0;
    std::uint8_t reserved1_ = 0;
    std::uint8_t reserved2_ = 0;
    std::array<std::uint8_t, 2> padding_{};
    std::int32_t reserved3_ = 0;
    std::uint8_t fillType_ = 1;
};

} // namespace zor
