/*
 * Gives each 24-bit cell colour an index from 8 to 63. IndexOf checks three things in turn: an
 * exact match in the table, then the last slot not yet marked used (which it overwrites), then the
 * nearest colour. The used_ flags keep a colour already handed out from being overwritten later.
 * Colors gives the resulting table for writing.
 */
#include "exchange/partslist/BiffPalette.h"

#include <limits>

namespace zor {

namespace {

constexpr std::array<std::uint32_t, TBiffPalette::kSize> kStandard = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000,
    0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF,
    0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000,
    0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966,
    0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333,
};

// Squared RGB distance: 0xFF0000 against 0x800000 gives 127 × 127 = 16129.
int Distance(std::uint32_t a, std::uint32_t b) {
    int sum = 0;
    for (int shift : {16, 8, 0}) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        sum += d * d;
    }
    return sum;
}

} // namespace

TBiffPalette::TBiffPalette() : colors_(kStandard) {}

std::uint16_t TBiffPalette::IndexOf(std::uint32_t rgb) {
    // The top byte is ignored, so 0xFF123456 matches 0x123456.
    rgb &= 0xFFFFFF;
    // A colour listed twice gets the lower index.
    for (int i = 0; i < kSize; ++i)
        if (colors_[static_cast<std::size_t>(i)] == rgb) {
            used_[static_cast<std::size_t>(i)] = true;
            return static_cast<std::uint16_t>(kFirstIndex + i);
        }
    // Searching from the end keeps the first standard colours longest.
    for (int i = kSize - 1; i >= 0; --i)
        if (!used_[static_cast<std::size_t>(i)]) {
            colors_[static_cast<std::size_t>(i)] = rgb;
            used_[static_cast<std::size_t>(i)] = true;
            return static_cast<std::uint16_t>(kFirstIndex + i);
        }
    // Every slot is used by now; a tie goes to the lowest index, since only a smaller distance
    // replaces the best.
    int nearest = 0;
    int best = std::numeric_limits<int>::max();
    for (int i = 0; i < kSize; ++i)
        if (const int d = Distance(colors_[static_cast<std::size_t>(i)], rgb); d < best) {
            best = d;
            nearest = i;
        }
    return static_cast<std::uint16_t>(kFirstIndex + nearest);
}

} // namespace zor
