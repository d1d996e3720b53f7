// Where each user's data folder lies, from the environment the program meets.
#include "com/UserFolders.h"

#include "support/ProcessStateScope.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zor::com {
namespace {

namespace fs = std::filesystem;

// Each case sets or, with nullopt, unsets all three variables for its own scope, so no case
// inherits the previous case's environment.
TEST(UserFoldersTest, TheDataFolderFollowsZordrawHomeThenTheUsersDataFolder) {
    using Value = std::optional<std::string>;
    struct Case {
        const char* name;
        Value zordrawHome, xdgDataHome, home;
        fs::path expected;
    };
    // ZORDRAW_HOME is used lexically normalized and with nothing appended. An absolute
    // XDG_DATA_HOME gets ZORDraw appended, and HOME gets .local/share/ZORDraw. With no usable
    // variable the result is an empty path.
    const Case cases[] = {
        {"ZORDRAW_HOME first", "/srv/zor/./alice", "/data/alice", "/home/alice", "/srv/zor/alice"},
        {"the user's data folder", std::nullopt, "/data/alice", "/home/alice", "/data/alice/ZORDraw"},
        {"an empty ZORDRAW_HOME counts as unset", "", "/data/alice", "/home/alice", "/data/alice/ZORDraw"},
        {"by default inside HOME", std::nullopt, std::nullopt, "/home/bob", "/home/bob/.local/share/ZORDraw"},
        {"a relative XDG_DATA_HOME is ignored", std::nullopt, "data", "/home/bob", "/home/bob/.local/share/ZORDraw"},
        {"nothing to go by", std::nullopt, std::nullopt, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const zor::test::EnvironmentScope zordrawHome("ZORDRAW_HOME", c.zordrawHome);
        const zor::test::EnvironmentScope xdgDataHome("XDG_DATA_HOME", c.xdgDataHome);
        const zor::test::EnvironmentScope home("HOME", c.home);
        EXPECT_EQ(ResolveDataFolder(), c.expected);
    }
}

} // namespace
} // namespace zor::com
