#pragma once

#include <string_view>

namespace zor::app {

// The messages running programs send each other travel by name; inside a
// program each name has one identifier, the same for every caller, so a
// window compares identifiers as it would compare the names.
unsigned RegisterWindowMessage(std::string_view name);

// The names the main window registers at creation.
inline constexpr std::string_view kUpdateLibMessage = "WM_UPDATELIB";
inline constexpr std::string_view kChangeSelectMessage = "WM_CHANGESELECT";
inline constexpr std::string_view kResultMessage = "WM_RESULT";

} // namespace zor::app
