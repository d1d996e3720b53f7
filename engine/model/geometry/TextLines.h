#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zor {

// The lines of a text: CR LF, a lone CR and a lone LF each end a line; a last
// line without a break counts; the empty text has no lines.
std::vector<std::string> SplitTextLines(std::string_view text);
// Every line followed by CR LF.
std::string JoinTextLines(const std::vector<std::string>& lines);
// The text with each break, by the rule above, written as CR LF.
std::string WithStoredLineBreaks(std::string_view text);

} // namespace zor
