/*
 * Points HOME at the temporary folder, and each base-folder variable at its usual subfolder under
 * it. Each subfolder is made before the variable is set.
 */
#include "support/TestHome.h"

namespace zor::test {

TestHome::TestHome() {
    const struct {
        const char* variable;
        const char* underHome;
    } kFolders[] = {{"XDG_CONFIG_HOME", ".config"},
                    {"XDG_DATA_HOME", ".local/share"},
                    {"XDG_STATE_HOME", ".local/state"},
                    {"XDG_CACHE_HOME", ".cache"}};
    scopes_.emplace_back("HOME", folder_.Path().string());
    for (const auto& [variable, underHome] : kFolders) {
        std::filesystem::create_directories(folder_.Path() / underHome);
        scopes_.emplace_back(variable, (folder_.Path() / underHome).string());
    }
}

} // namespace zor::test
