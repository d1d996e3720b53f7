#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zor {

// The items of a comma text, read by the class library's rules: items end at
// a comma or a blank (characters 1 to 32); blanks around items are skipped;
// an item that starts with a double quote runs to the closing quote (a
// doubled quote stands for one, and without a closing quote the item runs to
// the end) and may hold commas and blanks; two commas in a row give an empty
// item, and so does a comma at the very end. A NUL character ends the text.
// So "Model, Type" gives Model and Type, and a name with a space must be quoted.
std::vector<std::string> ParseCommaText(std::string_view text);

} // namespace zor
