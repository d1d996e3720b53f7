#pragma once

#include <filesystem>

namespace zor::channel {

// The folder that holds the sockets of the user's running programs:
// ZOR_CHANNEL_FOLDER when set (tests keep to a folder of their own), else
// "zordraw-channel" in the user's runtime folder, else, on a session
// without one, "zordraw-channel-<uid>" in the temporary folder.
std::filesystem::path ChannelFolder();

// Makes folder with mode 0700 when it is missing. True only when it is a real
// folder (not a link), owned by this user and closed to everyone else: a
// folder another user could write in is never used.
bool PrepareChannelFolder(const std::filesystem::path& folder);
// The same check without making anything.
bool IsPrivateFolder(const std::filesystem::path& folder);

} // namespace zor::channel
