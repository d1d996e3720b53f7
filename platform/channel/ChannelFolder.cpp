/*
 * Chooses and checks the per-user folder that holds the channel sockets. ChannelFolder picks a
 * path from environment variables and makes nothing. PrepareChannelFolder creates the folder if
 * needed and accepts it only through IsPrivateFolder, which requires a real directory, owned by
 * the effective user, with no group or other permission bits.
 */
#include "channel/ChannelFolder.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace zor::channel {

namespace {

// Unset, empty or relative values all come back empty, so the caller falls through to the next
// choice.
std::filesystem::path FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value)
        return {};
    const std::filesystem::path path(value);
    return path.is_absolute() ? path : std::filesystem::path();
}

} // namespace

bool IsPrivateFolder(const std::filesystem::path& folder) {
    struct stat info {};
    if (folder.empty() || ::lstat(folder.c_str(), &info) != 0)
        return false;
    // lstat does not follow links, so a symlink fails S_ISDIR even when it points at a good
    // folder. The mask 077 rejects any group or other bit.
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

std::filesystem::path ChannelFolder() {
    if (std::filesystem::path own = FromEnvironment("ZOR_CHANNEL_FOLDER"); !own.empty())
        return own;
    // The runtime folder is the user's own by definition, yet checked like any other.
    if (std::filesystem::path runtime = FromEnvironment("XDG_RUNTIME_DIR"); !runtime.empty()) {
        struct stat info {};
        // Only existence and ownership are checked here; the full privacy check is left to
        // PrepareChannelFolder.
        if (::stat(runtime.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid())
            return runtime / "zordraw-channel";
    }
    std::filesystem::path temporary = FromEnvironment("TMPDIR");
    if (temporary.empty())
        temporary = "/tmp";
    // For example, effective uid 1000 with no TMPDIR gives /tmp/zordraw-channel-1000.
    return temporary / ("zordraw-channel-" + std::to_string(::geteuid()));
}

bool PrepareChannelFolder(const std::filesystem::path& folder) {
    if (folder.empty())
        return false;
    // mkdir leaves an existing path alone, whoever made it; the check decides.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    return IsPrivateFolder(folder);
}

} // namespace zor::channel
