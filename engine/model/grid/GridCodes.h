#pragma once

#include <string>
#include <string_view>

namespace zor {

class TCustomProperties;

// Whether a value text is an element code: one of the upper-case letters
// A V F L S Z P T G W B C followed by an ASCII digit (V12, A1x; not X1, v1, V).
bool IsElementCode(std::string_view text);

// The value text of the first shown property that is a code; empty when none.
std::string ElementCode(const TCustomProperties& properties);

// Shortens a group's code list, the prefix letter followed by numbers
// separated by commas: three or more consecutive numbers become a range
// ("V1,2,3,5,7,8,9" gives "V1-3,5,7-9"; "V1,2" stays). Pieces are trimmed;
// a piece that is not a decimal integer ends a run and is written as it
// stands. Never throws on any text.
std::string CompressCodes(std::string_view codes);

} // namespace zor
