/*
 * Checks the trash and rename functions on real files in a temporary folder, with HOME and
 * XDG_DATA_HOME pointed into it so the trash lands at data/Trash there. Where a call must fail, a
 * Snapshot taken before the call is compared with one taken after, so any change at all shows,
 * even a half-done move.
 */
#include "files/ShellFiles.h"

#include "FileText.h"
#include "ScopedEnv.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace zor::app {
namespace {

namespace fs = std::filesystem;

// Every item below a folder with a file's content, so that a change anywhere shows.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    // A sorted map keyed by relative path makes two snapshots equal whatever order the directory
    // iterator walks in.
    std::map<std::string, std::string> items;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        items[fs::relative(entry.path(), folder).string()] =
            entry.is_directory() ? "<folder>" : test::FileText(entry.path());
    return items;
}

QString Q(const fs::path& path) {
    return QString::fromStdString(path.string());
}

// The trash is found under the home and data folders of this test.
class ShellFilesTest : public ::testing::Test {
protected:
    // Creates the parent folders first, writes content in binary mode and returns the path, so a
    // caller can chain on it as the library folder below does.
    fs::path Make(const fs::path& file, const std::string& content) const {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
        return file;
    }

    // Declared before the two environment members, so it exists before they read its path.
    test::TempFolder folder_{"zor_shell_files"};
    test::ScopedEnv home_{"HOME", folder_.Path().c_str()};
    test::ScopedEnv data_{"XDG_DATA_HOME", (folder_.Path() / "data").c_str()};
};

TEST_F(ShellFilesTest, AFileAndAFolderLandInTheTrashWithTheirInformation) {
    const fs::path file = Make(folder_.Path() / "work" / "Circuit 1.zord", "drawing");
    // The Valves folder, not the file, so the second pass trashes a folder with its contents;
    // Userlib stays behind.
    const fs::path library = Make(folder_.Path() / "work" / "Userlib" / "Valves" / "V1.zord", "valve").parent_path();
    const fs::path trash = folder_.Path() / "data" / "Trash";
    for (const fs::path& item : {file, library}) {
        SCOPED_TRACE(item.string());
        ASSERT_TRUE(DeleteToRecycleBin(Q(item)));
        EXPECT_FALSE(fs::exists(item));
        const std::string info = test::FileText(trash / "info" / (item.filename().string() + ".trashinfo"));
        EXPECT_NE(info.find("[Trash Info]"), std::string::npos) << info;
        EXPECT_NE(info.find("DeletionDate="), std::string::npos) << info;
    }
    EXPECT_EQ(test::FileText(trash / "files" / "Circuit 1.zord"), "drawing");
    EXPECT_EQ(test::FileText(trash / "files" / "Valves" / "V1.zord"), "valve");
    EXPECT_FALSE(DeleteToRecycleBin(Q(file))) << "gone already";
    EXPECT_FALSE(DeleteToRecycleBin(QString()));
}

TEST_F(ShellFilesTest, ARefusedTrashDeletesNothing) {
    const fs::path blocker = Make(folder_.Path() / "blocker", "a file where the data folder should be");
    // XDG_DATA_HOME now points below a plain file, so no trash folder can be made there; this
    // overrides the fixture's value for this test.
    const test::ScopedEnv data("XDG_DATA_HOME", (blocker / "data").c_str());
    const fs::path work = folder_.Path() / "work";
    Make(work / "Circuit.zord", "drawing");
    Make(work / "Userlib" / "V1.zord", "valve");
    const auto before = Snapshot(folder_.Path());
    // Nothing may go to the working folder either.
    const fs::path previous = fs::current_path();
    fs::current_path(work);
    EXPECT_FALSE(DeleteToRecycleBin(Q(work / "Circuit.zord")));
    EXPECT_FALSE(DeleteToRecycleBin(Q(work / "Userlib")));
    // The calls above use EXPECT rather than ASSERT, so this restore always runs before the
    // comparison.
    fs::current_path(previous);
    EXPECT_EQ(Snapshot(folder_.Path()), before);
}

TEST_F(ShellFilesTest, ARenameStaysInItsFolderAndNeverReplaces) {
    struct Case {
        const char* from;
        std::string to; // relative to the row's folder, or whole when it starts with '/'
        bool renamed;
    } const cases[] = {
        {"a.txt", "c.txt", true},       {"Sub", "Sub2", true},           {"Sub/", "d", true},
        {"a.txt", "b.txt", false},      {"a.txt", "Sub", false},         {"Sub", "b.txt", false},
        {"a.txt", "a.txt", false},      {"a.txt", "Sub/a.txt", false},   {"a.txt", "../a.txt", false},
        {"a.txt", "..", false},         {"a.txt", ".", false},           {"a.txt", "", false},
        {"a.txt", "/tmp/a.txt", false}, {"missing.txt", "e.txt", false},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        // Each row gets its own copy of the work folder, so a rename in one row cannot affect the
        // next.
        const fs::path top = folder_.Path() / ("row" + std::to_string(row++));
        const fs::path work = top / "work";
        Make(work / "a.txt", "a");
        Make(work / "b.txt", "b");
        Make(work / "Sub" / "inside.txt", "inside");
        const auto before = Snapshot(top);
        const QString to =
            c.to.starts_with('/') ? QString::fromStdString(c.to) : Q(work) + "/" + QString::fromStdString(c.to);
        EXPECT_EQ(ShellRenameFile(Q(work / c.from), to), c.renamed);
        if (!c.renamed) {
            EXPECT_EQ(Snapshot(top), before);
            continue;
        }
        std::string from = c.from;
        // For the Sub/ row the moved item is Sub, so the slash is dropped before checking that it
        // is gone.
        if (from.ends_with('/'))
            from.pop_back();
        EXPECT_FALSE(fs::exists(work / from));
        // A rename replaces one name with another, so the count of items below the row stays the
        // same.
        EXPECT_EQ(Snapshot(top).size(), before.size());
    }
}

} // namespace
} // namespace zor::app
