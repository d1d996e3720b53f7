/*
 * Tests UserRegistry, which keeps keys and values in one text file. Each UserRegistry reads and
 * writes the file it is given. The tests cover case-insensitive lookup and quoting, subtree
 * deletion, refusing a damaged file without touching it, concurrent writers that lose nothing,
 * links planted at the temporary and lock file names, and the default file location.
 */
#include "com/UserRegistry.h"

#include "support/ProcessStateScope.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace zor::com {
namespace {

namespace fs = std::filesystem;

class UserRegistryTest : public ::testing::Test {
protected:

    // The sub folder is never made beforehand, so the first Write has to create it.
    fs::path File() const { return dir_ / "sub" / "registry.reg"; }
    std::string Contents() const {
        std::ifstream in(File(), std::ios::binary);
        // The whole file as raw bytes, so that a damaged file can be compared exactly.
        return {std::istreambuf_iterator<char>(in), {}};
    }

    const zor::test::TempFolder folder_{"zor_registry"};
    const fs::path dir_ = folder_.Path();
};

TEST_F(UserRegistryTest, ValuesRoundTripThroughTheFileWithoutRegardToCase) {
    UserRegistry registry(File());
    EXPECT_FALSE(registry.Read("CLSID\\{X}", "")) << "a missing file is an empty registry";
    registry.Write({
        {"CLSID\\{X}", "", "Vecdraft Control"},
        {"CLSID\\{X}\\InprocServer32", "", "/opt/zor/lib\"odd\\name\nnext.so"},
        {"CLSID\\{X}\\InprocServer32", "ThreadingModel", "Apartment"},
        {"CLSID\\{X}\\MiscStatus\\1", "", std::uint32_t{0x32191}},
    });

    const UserRegistry again(File());
    // Keys and value names match regardless of case.
    EXPECT_EQ(again.ReadString("clsid\\{x}\\inprocserver32"), "/opt/zor/lib\"odd\\name\nnext.so");
    EXPECT_EQ(again.ReadString("CLSID\\{X}\\InprocServer32", "threadingmodel"), "Apartment");
    // Backslashes at either end of a key are ignored.
    EXPECT_EQ(again.Read("\\CLSID\\{X}\\MiscStatus\\1\\"), RegistryData(std::uint32_t{0x32191}));
    EXPECT_FALSE(again.ReadString("CLSID\\{X}\\MiscStatus\\1")) << "a number is not text";
    // A key exists when only deeper keys were written under it; a mere prefix of its name does not
    // count.
    EXPECT_TRUE(again.KeyExists("CLSID"));
    EXPECT_FALSE(again.KeyExists("CLS"));

    // Writing the same key in another case replaces its value instead of adding a second key.
    registry.Write({{"clsid\\{x}", "", "Renamed"}});
    EXPECT_EQ(registry.ReadString("CLSID\\{X}"), "Renamed");
}

TEST_F(UserRegistryTest, DeletingAKeyTakesItsSubkeysButNotKeysThatOnlyShareItsStart) {
    UserRegistry registry(File());
    registry.Write({
        {"CLSID\\{A}", "", "a"},
        {"CLSID\\{A}\\InprocServer32", "", "a.so"},
        {"CLSID\\{A}-B", "", "sibling"},
        {"CLSID\\{A}B\\Sub", "", "sibling"},
    });
    // A key that is not there is passed over without error.
    registry.DeleteKeys({"clsid\\{a}", "Not\\There"});
    EXPECT_FALSE(registry.KeyExists("CLSID\\{A}"));
    EXPECT_FALSE(registry.Read("CLSID\\{A}\\InprocServer32"));
    EXPECT_EQ(registry.ReadString("CLSID\\{A}-B"), "sibling");
    EXPECT_EQ(registry.ReadString("CLSID\\{A}B\\Sub"), "sibling");
}

TEST_F(UserRegistryTest, ADamagedFileIsReportedAndLeftAlone) {
    // A file must start with the header line, and every value must sit under a closed key with no
    // empty step.
    const char* damaged[] = {
        "not a registry\n",
        "ZORDraw Registry 1\n@=\"value outside a key\"\n",
        "ZORDraw Registry 1\n[Key]\n\"name\"=\"unterminated\n",
        "ZORDraw Registry 1\n[Key]\n\"name\"=dword:xyz\n",
        "ZORDraw Registry 1\n[Key\n",
        "ZORDraw Registry 1\n[Key\\\\Double]\n",
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        fs::create_directories(File().parent_path());
        std::ofstream(File(), std::ios::binary | std::ios::trunc) << text;
        UserRegistry registry(File());
        EXPECT_THROW(registry.Read("Key"), RegistryError);
        EXPECT_THROW(registry.Write({{"Key", "", "x"}}), RegistryError);
        // Neither reading nor writing repairs a damaged file; it stays byte for byte as it was.
        EXPECT_EQ(Contents(), text);
    }
    UserRegistry registry(File());
    // Keys given to Write are checked too: an empty step or an empty key throws.
    EXPECT_THROW(registry.Write({{"A\\\\B", "", "x"}}), RegistryError) << "an empty step in a key";
    EXPECT_THROW(registry.Write({{"", "", "x"}}), RegistryError);
}

TEST_F(UserRegistryTest, WritersAtTheSameTimeLoseNothing) {
    constexpr int kWriters = 4;
    constexpr int kValues = 20;
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        // Each thread writes through its own UserRegistry on the same file, 80 values in all. All
        // of them being present afterwards means no write replaced the file from a copy that
        // missed another thread's values.
        writers.emplace_back([this, w] {
            UserRegistry registry(File());
            for (int v = 0; v < kValues; ++v)
                registry.Write({{"Writer" + std::to_string(w), std::to_string(v), std::uint32_t(v)}});
        });
    }
    for (std::thread& t : writers)
        t.join();
    const UserRegistry registry(File());
    for (int w = 0; w < kWriters; ++w)
        for (int v = 0; v < kValues; ++v)
            EXPECT_EQ(registry.Read("Writer" + std::to_string(w), std::to_string(v)), RegistryData(std::uint32_t(v)));
}

// A link at the temporary file's name is replaced, one at the lock file's
// refused: neither creates or changes a file elsewhere.
TEST_F(UserRegistryTest, LinksPlantedBesideTheFileAreNeverFollowed) {
    const fs::path outside = dir_ / "outside";
    fs::create_directories(File().parent_path());
    // The file name plus .tmp and the process id is exactly where the link is planted.
    fs::path temp = File();
    temp += ".tmp" + std::to_string(::getpid());
    fs::create_symlink(outside, temp);
    UserRegistry registry(File());
    registry.Write({{"A", "", "x"}});
    EXPECT_EQ(registry.ReadString("A"), "x");
    // The link is gone, the registry is a plain file and nothing was made at the link's target.
    EXPECT_FALSE(fs::exists(fs::symlink_status(temp)));
    EXPECT_FALSE(fs::is_symlink(File()));
    EXPECT_FALSE(fs::exists(outside));

    fs::path lock = File();
    lock += ".lock";
    // An earlier write may have left a lock file; removing it lets the link take that name.
    fs::remove(lock);
    fs::create_symlink(outside, lock);
    // With the lock file a link, Write refuses and the earlier value remains.
    EXPECT_THROW(registry.Write({{"A", "", "y"}}), RegistryError);
    EXPECT_EQ(registry.ReadString("A"), "x");
    EXPECT_FALSE(fs::exists(outside));
}

TEST_F(UserRegistryTest, TheDefaultFileFollowsTheEnvironment) {
    const std::string file = (dir_ / "override.reg").string();
    {
        const zor::test::EnvironmentScope registry("ZORDRAW_REGISTRY", file);
        EXPECT_EQ(UserRegistry::DefaultPath(), file);
    }
    const zor::test::EnvironmentScope registry("ZORDRAW_REGISTRY", std::nullopt);
    const zor::test::EnvironmentScope config("XDG_CONFIG_HOME", dir_.string());
    // Without ZORDRAW_REGISTRY the file lies under XDG_CONFIG_HOME, in ZORDraw/registry.reg.
    EXPECT_EQ(UserRegistry::DefaultPath(), dir_ / "ZORDraw" / "registry.reg");
}

} // namespace
} // namespace zor::com
