#pragma once

#include <cstdint>
#include <string_view>

namespace zor {

// Columns a line of UTF-8 text takes: a wide (East Asian) character two, any
// other one; a stray byte one.
int TextColumns(std::string_view line);

// The box a typed text gets, in window pixels, for a font of fontSize points:
// each line (every line after the first trimmed of blanks and control
// characters) is two thirds of the size wide per column, and the size high.
struct TTextBoxSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};
TTextBoxSize TextBoxSize(std::string_view text, std::int32_t fontSize);

} // namespace zor
