/*
 * Estimates in window pixels the box a typed text needs. The text is split into lines, and each
 * line is measured in columns by decoding UTF-8 by hand, with wide East Asian characters counting
 * two. The widest line times two thirds of the font size gives the width, and one font size per
 * line gives the height. Both are computed in 64 bits and clamped into int32.
 */
#include "tools/drawing/TextBoxSize.h"

#include "model/geometry/TextLines.h"

#include <algorithm>
#include <string>

namespace zor {

namespace {

// Wide and fullwidth characters: the ones the 8-bit code pages of East Asia
// stored in two bytes, which is what the width rule counted.
bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || c == 0x2329 || c == 0x232A || (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE10 && c <= 0xFE19) ||
           (c >= 0xFE30 && c <= 0xFE6F) || (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) ||
           (c >= 0x20000 && c <= 0x2FFFD) || (c >= 0x30000 && c <= 0x3FFFD);
}

// The length of the UTF-8 sequence that starts with lead; 1 for a byte that
// starts none.
std::size_t SequenceLength(unsigned char lead) {
    // Leads F0 to F4 start four-byte sequences. Higher bytes are not UTF-8 leads and fall through
    // to count alone.
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    // E0 to EF start three-byte sequences. F5 and above are not leads.
    if (lead >= 0xE0)
        return lead <= 0xEF ? 3 : 1;
    // C0 and C1 are overlong leads, and bytes below them, including stray continuation bytes,
    // count as single bytes.
    if (lead >= 0xC2)
        return 2;
    return 1;
}

std::string_view Trimmed(std::string_view line) {
    // Every byte up to space counts as blank, including tab, CR and other control bytes. Bytes
    // 0x80 and above are kept.
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!line.empty() && blank(line.front()))
        line.remove_prefix(1);
    while (!line.empty() && blank(line.back()))
        line.remove_suffix(1);
    return line;
}

} // namespace

int TextColumns(std::string_view line) {
    int columns = 0;
    std::size_t i = 0;
    while (i < line.size()) {
        const auto lead = static_cast<unsigned char>(line[i]);
        std::size_t length = SequenceLength(lead);
        // Keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            // Past the end the byte reads as 0, which fails the continuation test, so a sequence
            // cut off at the end counts its lead alone.
            const auto next = i + k < line.size() ? static_cast<unsigned char>(line[i + k]) : 0;
            if ((next & 0xC0) != 0x80) {
                // Broken sequence: its lead byte counts alone.
                length = 1;
                c = lead;
                break;
            }
            c = (c << 6) | (next & 0x3F);
        }
        // Only decoded multibyte characters can be wide; single bytes always count one. Example:
        // "a" plus a three-byte character in 2E80–A4CF gives 3 columns.
        columns += length > 1 && IsWide(c) ? 2 : 1;
        // After a broken sequence only the lead is skipped, so the following byte is read again as
        // a new lead.
        i += length;
    }
    return columns;
}

TTextBoxSize TextBoxSize(std::string_view text, std::int32_t fontSize) {
    const std::vector<std::string> lines = SplitTextLines(text);
    TTextBoxSize size;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The first line keeps its leading and trailing blanks as typed; later lines are trimmed.
        const std::string_view line = i == 0 ? std::string_view(lines[i]) : Trimmed(lines[i]);
        // Example: 6 columns at size 12 give 6 × 12 × 2 / 3 = 48. The product is formed in 64 bits
        // so large texts cannot overflow, and the division truncates.
        const std::int64_t width = std::int64_t{TextColumns(line)} * fontSize * 2 / 3;
        // A negative font size gives negative widths, which the clamp turns into 0.
        size.width = static_cast<std::int32_t>(
            std::clamp<std::int64_t>(std::max<std::int64_t>(size.width, width), 0, INT32_MAX));
    }
    // Example: three lines at size 12 give a height of 36.
    size.height =
        static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{fontSize} * std::ssize(lines), 0, INT32_MAX));
    return size;
}

} // namespace zor
