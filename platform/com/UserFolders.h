#pragma once

#include <filesystem>

namespace zor::com {

// A base folder of the user's, after the freedesktop base-directory rules:
// the folder `variable` names when it holds an absolute path, else
// `underHome` inside HOME; empty when neither is set.
std::filesystem::path UserBaseFolder(const char* variable, const char* underHome);

// The user's data folder as the environment names it now: ZORDRAW_HOME when
// set, else ZORDraw inside the user's data folder ($XDG_DATA_HOME, by default
// ~/.local/share); empty when none of these is set. Each user has one, so
// that nobody meets another's settings, backups or library.
std::filesystem::path ResolveDataFolder();

// ResolveDataFolder, resolved once at the first call. Never a source of code.
const std::filesystem::path& DataFolder();

} // namespace zor::com
