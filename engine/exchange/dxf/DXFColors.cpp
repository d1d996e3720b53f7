/*
 * Builds, on first use, the fixed table of 256 DXF colour numbers and maps between those numbers
 * and 0x00BBGGRR colours. MakeEntries fills the table entry by entry and records which numbers it
 * filled; DXFColor reads the table, and ColorToACI searches the filled numbers for the nearest
 * colour. Line type names are matched without regard to case, and unknown names give line type 0.
 */
#include "exchange/dxf/DXFColors.h"

#include "com/WideString.h"

#include <algorithm>
#include <vector>

namespace zor {

namespace {

// Packs red into the low byte and blue into the third, matching the 0x00BBGGRR layout of the
// table.
constexpr std::int32_t RGB(int r, int g, int b) {
    return r | (g << 8) | (b << 16);
}

// The table plus the numbers that were actually set, kept sorted so that a search over them visits
// numbers in ascending order.
struct TColorEntries {
    std::array<std::int32_t, 256> colors{};
    // The numbers the table defines; the others are black fillers.
    std::vector<int> listed;
};

void Set(TColorEntries& entries, int number, std::int32_t color) {
    entries.colors[static_cast<std::size_t>(number)] = color;
    entries.listed.push_back(number);
}

TColorEntries MakeEntries() {
    TColorEntries e;
    const int basic[][3] = {{255, 255, 255}, {255, 0, 0},   {255, 255, 0}, {0, 255, 0},     {0, 255, 255},
                            {0, 0, 255},     {255, 0, 255}, {0, 0, 0},     {134, 134, 134}, {187, 187, 187}};
    for (int i = 0; i < 10; ++i)
        Set(e, i, RGB(basic[i][0], basic[i][1], basic[i][2]));
    const int s[] = {0, 0, 63, 127, 191};
    const int p[] = {0, 127, 159, 191, 223};
    // For k = 1..4 this fills ten numbers in each decade, from 10..11 up to 170..171, taking
    // channel values from s and p.
    for (int k = 1; k <= 4; ++k) {
        Set(e, 10 * k, RGB(255, s[k], 0));
        Set(e, 10 * k + 1, RGB(255, p[k], 127));
        Set(e, 10 * k + 40, RGB(s[5 - k], 255, 0));
        Set(e, 10 * k + 41, RGB(p[5 - k], 255, 127));
        Set(e, 10 * k + 80, RGB(0, 255, s[k]));
        Set(e, 10 * k + 81, RGB(127, 255, p[k]));
        Set(e, 10 * k + 120, RGB(0, s[5 - k], 255));
        Set(e, 10 * k + 121, RGB(127, p[5 - k], 255));
        Set(e, 10 * k + 160, RGB(s[k], 0, 255));
        Set(e, 10 * k + 161, RGB(p[k], 127, 255));
    }
    Set(e, 210, RGB(255, 0, 255));
    Set(e, 220, RGB(255, 0, 191));
    Set(e, 230, RGB(255, 0, 127));
    Set(e, 240, RGB(255, 0, 63));
    Set(e, 211, RGB(255, 127, 255));
    Set(e, 221, RGB(255, 127, 223));
    Set(e, 231, RGB(255, 127, 191));
    Set(e, 241, RGB(255, 127, 159));
    const int grey[] = {0, 45, 91, 137, 183, 179};
    for (int i = 0; i < 6; ++i)
        Set(e, 250 + i, RGB(grey[i], grey[i], grey[i]));
    std::sort(e.listed.begin(), e.listed.end());
    return e;
}

const TColorEntries& Entries() {
    // Built once, on the first call, and shared by all later calls.
    static const TColorEntries entries = MakeEntries();
    return entries;
}

int Channel(std::int32_t color, int shift) {
    return (color >> shift) & 0xFF;
}

} // namespace

const std::array<std::int32_t, 256>& DXFColorTable() {
    return Entries().colors;
}

std::int32_t DXFColor(std::int64_t number) {
    // The number is clamped before indexing, so -3 reads entry 0 and 300 reads entry 255.
    return DXFColorTable()[static_cast<std::size_t>(std::clamp<std::int64_t>(number, 0, 255))];
}

std::int32_t ColorToACI(std::int32_t color) {
    color &= 0xFFFFFF;
    constexpr int kBlackAndWhite = 7;
    if (color == 0 || color == 0xFFFFFF)
        return kBlackAndWhite;
    const TColorEntries& entries = Entries();
    int best = kBlackAndWhite;
    // -1 marks that no entry has been measured yet, so the first listed number always becomes the
    // best.
    long bestDistance = -1;
    for (const int number : entries.listed) {
        if (number == 0)
            continue;
        const std::int32_t entry = entries.colors[static_cast<std::size_t>(number)];
        long distance = 0;
        // Squared distance over the three channels; an exact match gives 0 and wins.
        for (const int shift : {0, 8, 16}) {
            const long d = Channel(color, shift) - Channel(entry, shift);
            distance += d * d;
        }
        // The comparison is strict and the numbers are visited in ascending order, so a tie goes
        // to the lower number: RGB(255, 0, 255) is set at both 6 and 210, and 6 is returned.
        if (bestDistance < 0 || distance < bestDistance) {
            best = number;
            bestDistance = distance;
        }
    }
    return best;
}

const TDxfLineKind& DefaultDXFLineTypeNames() {
    static const TDxfLineKind names = {"CONTINUOUS", "DOT",    "HIDDEN",  "DASHED", "DASHDOT",
                                       "CENTER",     "DIVIDE", "PHANTOM", "BORDER"};
    return names;
}

std::uint8_t LineTypeOfDXFName(std::string_view name) {
    // "0" is tested before the name table and gives 9; any name not found falls back to 0, the
    // index of CONTINUOUS.
    if (name == "0")
        return 9;
    const TDxfLineKind& names = DefaultDXFLineTypeNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (com::EqualsIgnoringAsciiCase(name, names[i]))
            return static_cast<std::uint8_t>(i);
    return 0;
}

} // namespace zor
