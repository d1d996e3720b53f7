#pragma once

#include <array>
#include <cstdint>

namespace zor {

// The workbook's 56 colours (indices 8 to 63): the standard ones, with the
// colours the cells need put in place of standard ones from the end. Past 56
// distinct colours a colour takes the nearest one in the palette.
class TBiffPalette {
public:
    static constexpr int kFirstIndex = 8;
    static constexpr int kSize = 56;

    TBiffPalette();

    // The index showing the colour, 0x00RRGGBB.
    std::uint16_t IndexOf(std::uint32_t rgb);

    // 0x00RRGGBB, from index 8 on.
    const std::array<std::uint32_t, kSize>& Colors() const { return colors_; }

private:
    std::array<std::uint32_t, kSize> colors_;
    std::array<bool, kSize> used_{};
};

} // namespace zor
