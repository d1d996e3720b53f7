#pragma once

#include <string>
#include <string_view>

namespace zor {

// The plain text of an MTEXT value: \P breaks the line (CR LF), \~ is a
// space, \\ \{ \} are the characters themselves, braces are dropped, and the
// formatting codes (font, height, width, colour, alignment, tracking,
// obliquing, paragraph, under- and overline, strike-through) are dropped;
// a stacked fraction \S keeps its parts around a '/'.
std::string CleanMText(std::string_view text);

} // namespace zor
