#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zor {

// Numbers in DXF text never depend on the process's locale.

// Without leading and trailing blanks and control characters.
inline std::string_view TrimDXF(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ')
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.remove_suffix(1);
    return text;
}
// The whole text as a finite number: '.' is the decimal mark, or ',' when
// there is no '.'; a leading '+' is allowed. Blanks must be trimmed first.
std::optional<double> ParseDXFReal(std::string_view text);
// The same, and whether the number was written with ',' as its mark.
std::optional<double> ParseDXFReal(std::string_view text, bool& comma);
// The whole text as a 32-bit integer; blanks must be trimmed first.
std::optional<std::int32_t> ParseDXFInteger(std::string_view text);
// The shortest text that reads back as the value, with ',' as the mark when
// comma is set.
std::string FormatDXFReal(double value, bool comma = false);
// Six decimals with '.'; a value that is not finite is written as 0.
std::string FormatDXFFixed(double value);
// A real from outside as an int32: rounded half to even and clamped; not a
// number gives 0.
std::int32_t ClampToInt32(double value);

} // namespace zor
