#pragma once

#include <filesystem>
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

// Posts name to every other running program of this user (skip: this
// program's own socket); each handles it later on its own user-interface
// thread. Answers how many took it.
int BroadcastWindowMessage(std::string_view name, const std::filesystem::path& skip = {});

} // namespace zor::app
