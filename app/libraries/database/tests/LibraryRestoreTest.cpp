/*
 * Checks RestoreStarterLibrary on the parts file in four cases: the Data folder gone, a damaged
 * file, a damaged file whose first aside name is already taken, and no starter copy to restore
 * from. Each case rebuilds home, writes the starter text and runs its own preparation. It then
 * compares the result flag and the error text with the expected outcome, and checks each expected
 * file's contents. Finally it counts the entries in Data to show that no extra file is left.
 */
#include "database/LibraryRestore.h"

#include "FileText.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>

namespace zor::app::test {
namespace {

namespace fs = std::filesystem;

// Whatever is in a file's place, and whatever was put aside, is never lost.
TEST(LibraryRestore, TheStarterFileTakesThePlaceAndNothingThereIsLost) {
    zor::test::TempFolder folder("zor_library_restore");
    const fs::path pristine = folder.Path() / "pristine";
    const fs::path home = folder.Path() / "home";
    const fs::path target = home / LibraryFileName(TLibraryFile::Parts);
    // Appending with += extends the file name itself, giving the parts file name plus .set-aside
    // instead of a path below it.
    const fs::path aside = fs::path(target) += ".set-aside";
    const fs::path asideTwo = fs::path(target) += ".set-aside-2";
    const auto write = [](const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    };
    // Each case maps paths to their expected contents. An empty string means the file must not
    // exist, and such a path is left out of the entry count.
    struct Case {
        const char* name;
        std::function<void()> prepare;
        bool restored;
        std::map<fs::path, std::string> after; // "" for nothing there
    } const cases[] = {
        {"Data/ itself missing", [&] { fs::remove_all(home); }, true, {{target, "starter"}, {aside, ""}}},
        {"a damaged file", [&] { write(target, "damaged"); }, true, {{target, "starter"}, {aside, "damaged"}}},
        {"the aside name taken already",
         [&] {
             write(target, "damaged again");
             write(aside, "kept before");
         },
         true,
         {{target, "starter"}, {aside, "kept before"}, {asideTwo, "damaged again"}}},
        {"no starter file to take back",
         [&] {
             write(target, "damaged");
             fs::remove(pristine / LibraryFileName(TLibraryFile::Parts));
         },
         false,
         {{target, "damaged"}, {aside, ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing home first means no case sees files left by the one before; the missing-Data
        // case then removes it again.
        fs::remove_all(home);
        fs::create_directories(home / "Data");
        write(pristine / LibraryFileName(TLibraryFile::Parts), "starter");
        c.prepare();
        const TLibraryRestore restore = RestoreStarterLibrary(home, pristine, TLibraryFile::Parts);
        EXPECT_EQ(restore.restored, c.restored) << restore.error.toStdString();
        // Success and an empty error must go together: a restore that works carries no message,
        // and a failed one must have one.
        EXPECT_EQ(restore.error.isEmpty(), c.restored);
        for (const auto& [file, text] : c.after)
            EXPECT_EQ(fs::exists(file) ? zor::test::FileText(file) : std::string(), text) << file;
        // No copy left behind beside it.
        std::size_t entries = 0;
        // Counts every entry in Data, which must equal the number of expected files that have
        // content. For example, the taken-aside case expects 3.
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(home / "Data"))
            ++entries;
        EXPECT_EQ(entries, static_cast<std::size_t>(std::ranges::count_if(
                               c.after, [](const auto& item) { return !item.second.empty(); })));
    }
}

} // namespace
} // namespace zor::app::test
