#include "model/geometry/ReferenceTextMeasurer.h"

#include "model/geometry/TextLines.h"
#include "model/styles/CADFont.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string_view>

namespace zor {

namespace {

constexpr std::int64_t kMaxPixels = std::numeric_limits<std::int32_t>::max();
constexpr char32_t kFirstWideCharacter = 0x2E80;

// A negative height is the character height; a positive one the cell height,
// about five fourths of it.
std::int64_t EmHeight(std::int32_t height) {
    const std::int64_t h = height;
    return h < 0 ? -h : h * 4 / 5;
}

std::int64_t LineHeight(std::int32_t height) {
    const std::int64_t h = height;
    return h < 0 ? (-h * 5 + 3) / 4 : h;
}

std::int64_t NarrowWidth(std::int64_t em) {
    return (em + 1) / 2;
}

// Code points from the lead bytes of UTF-8; a stray byte counts as one narrow character.
std::int64_t LineWidth(std::string_view line, std::int64_t em) {
    const std::int64_t narrow = NarrowWidth(em);
    std::int64_t width = 0;
    for (std::size_t i = 0; i < line.size();) {
        const auto lead = static_cast<unsigned char>(line[i]);
        std::size_t length = 1;
        char32_t code = lead;
        if (lead >= 0xF0 && lead < 0xF8) {
            length = 4;
            code = lead & 0x07;
        } else if (lead >= 0xE0) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xC0) {
            length = 2;
            code = lead & 0x1F;
        }
        if (i + length > line.size())
            length = 1;
        for (std::size_t k = 1; k < length; ++k)
            code = (code << 6) | (static_cast<unsigned char>(line[i + k]) & 0x3F);
        width += length > 1 && code >= kFirstWideCharacter ? em : narrow;
        i += length;
    }
    return width;
}

} // namespace

TPoint TReferenceTextMeasurer::MeasureText(const TCADFont& font, const std::string& text) {
    if (font.GetHeight() == 0)
        return {};
    const std::int64_t em = EmHeight(font.GetHeight());
    std::int64_t width = 0;
    std::size_t lineCount = 1;
    // Most texts are one line of ASCII, one narrow character a byte; others
    // one line measured without splitting them.
    if (!text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x80 && c != '\r' && c != '\n';
        })) {
        width = NarrowWidth(em) * static_cast<std::int64_t>(text.size());
    } else if (text.empty() || text.find_first_of("\r\n") != std::string::npos) {
        const std::vector<std::string> lines = SplitTextLines(text);
        for (const std::string& line : lines)
            width = std::max(width, LineWidth(line, em));
        lineCount = lines.size();
    } else {
        width = LineWidth(text, em);
    }
    const std::int64_t height = LineHeight(font.GetHeight()) * static_cast<std::int64_t>(lineCount);
    return {static_cast<std::int32_t>(std::min(width, kMaxPixels)),
            static_cast<std::int32_t>(std::min(height, kMaxPixels))};
}

ITextMeasurer& ReferenceTextMeasurer() {
    static TReferenceTextMeasurer measurer;
    return measurer;
}

} // namespace zor
