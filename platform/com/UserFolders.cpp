/*
 * Works out the user's base and data folders from environment variables. DataFolder caches
 * ResolveDataFolder's answer.
 */
#include "com/UserFolders.h"

#include <cstdlib>

namespace zor::com {

namespace fs = std::filesystem;

fs::path UserBaseFolder(const char* variable, const char* underHome) {
    // An empty or relative value is ignored, falling back to HOME.
    if (const char* named = std::getenv(variable); named && *named == '/')
        return named;
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / underHome;
    return {};
}

fs::path ResolveDataFolder() {
    std::error_code ec;
    if (const char* home = std::getenv("ZORDRAW_HOME"); home && *home)
        return fs::weakly_canonical(home, ec);
    const fs::path base = UserBaseFolder("XDG_DATA_HOME", ".local/share");
    return base.empty() ? base : fs::weakly_canonical(base / "ZORDraw", ec);
}

const fs::path& DataFolder() {
    // A function-local static: resolved once, at the first call, so later environment changes are
    // not seen.
    static const fs::path folder = ResolveDataFolder();
    return folder;
}

} // namespace zor::com
