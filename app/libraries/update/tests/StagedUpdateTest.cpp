#include "update/StagedUpdate.h"
#include "update/UpdateFiles.h"

#include "UpdateTempFolder.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <chrono>
#include <iterator>

namespace zor::app {
namespace {

namespace fs = std::filesystem;
using test::FileText;
using test::WriteFile;

TStagedFile Entry(const fs::path& file, const std::string& target) {
    return {.target = target, .size = fs::file_size(file), .sha256 = FileSha256(file), .time = {}};
}

TUpdateFolders Where(const test::UpdateFolders& folders) { return {.install = folders.data, .code = folders.code}; }

// Stages bytes for target as a verified download would be.
void Stage(const test::UpdateFolders& folders, const std::string& target, const std::string& bytes) {
    const fs::path download = folders.data / "download.part";
    WriteFile(download, bytes);
    std::string why;
    ASSERT_TRUE(StageFile(Where(folders), download, Entry(download, target), &why)) << why;
}

// Puts bytes and their list line straight into root's staging folder, as
// anyone who can write root could; size and hash agree.
void Plant(const fs::path& root, std::size_t index, const std::string& target, const std::string& bytes) {
    const fs::path staged = StagingFolder(root) / (std::to_string(index) + ".staged");
    WriteFile(staged, bytes);
    std::ofstream(StagingFolder(root) / "Staged.lst", std::ios::binary | std::ios::app)
        << bytes.size() << '\t' << FileSha256(staged) << "\t-\t" << target << '\n';
}

std::vector<std::string> Targets(const std::vector<TStagedFile>& files) {
    std::vector<std::string> targets;
    for (const TStagedFile& file : files)
        targets.push_back(file.target);
    return targets;
}

TEST(StagedUpdate, CodeAndDatabasesWaitThenGoInPlace) {
    test::UpdateFolders folders;
    WriteFile(folders.code / "ZORDraw", "old program");
    WriteFile(folders.data / "Data/PartsLib.sqlite", "old parts");
    GUpdatePending = false;
    Stage(folders, "ZORDraw", "new program");
    Stage(folders, "libVecdraftControl.so", "new control");
    Stage(folders, "Data\\PartsLib.sqlite", "new parts");
    EXPECT_TRUE(GUpdatePending);
    EXPECT_EQ(FileText(folders.code / "ZORDraw"), "old program");
    EXPECT_EQ(FileText(folders.data / "Data/PartsLib.sqlite"), "old parts");
    EXPECT_FALSE(fs::exists(folders.data / "download.part"));
    // Code waits in the code folder, out of reach of who can write only the data folder.
    EXPECT_EQ(Targets(StagedFiles(folders.code)), (std::vector<std::string>{"ZORDraw", "libVecdraftControl.so"}));
    EXPECT_EQ(Targets(StagedFiles(folders.data)), std::vector<std::string>{"Data\\PartsLib.sqlite"});

    const TApplyResult result = ApplyStagedUpdates(folders.data, folders.code);
    EXPECT_EQ(result.applied.size(), 3u);
    EXPECT_TRUE(result.failed.empty());
    EXPECT_EQ(FileText(folders.code / "ZORDraw"), "new program");
    EXPECT_EQ(FileText(folders.code / "libVecdraftControl.so"), "new control");
    EXPECT_EQ(FileText(folders.data / "Data/PartsLib.sqlite"), "new parts");
    EXPECT_FALSE(fs::exists(folders.data / "ZORDraw")); // code never in the data folder
    EXPECT_NE(fs::status(folders.code / "ZORDraw").permissions() & fs::perms::owner_exec, fs::perms::none);
    EXPECT_FALSE(fs::exists(StagingFolder(folders.data)));
    EXPECT_FALSE(fs::exists(StagingFolder(folders.code)));
    EXPECT_FALSE(GUpdatePending);
    // A second start finds nothing to do.
    EXPECT_TRUE(ApplyStagedUpdates(folders.data, folders.code).applied.empty());
}

TEST(StagedUpdate, AlteredOrMisdirectedFilesAreNotApplied) {
    test::UpdateFolders folders;
    WriteFile(folders.code / "ZORDraw", "old program");
    WriteFile(folders.data / "Data/SymbolDB.sqlite", "old symbols");
    Stage(folders, "ZORDraw", "new program");
    Stage(folders, "Data/SymbolDB.sqlite", "new symbols");
    // Changed after the download was checked: same size, other bytes.
    WriteFile(StagingFolder(folders.code) / "0.staged", "bad program");
    // The list itself edited to point elsewhere.
    std::ofstream(StagingFolder(folders.data) / "Staged.lst", std::ios::app)
        << "3\t" << std::string(64, '0') << "\t-\t../ZORDraw\n"
        << "3\t" << std::string(64, '0') << "\t-\tnotes.txt\n";

    const TApplyResult result = ApplyStagedUpdates(folders.data, folders.code);
    EXPECT_EQ(result.applied, std::vector<std::string>{"Data/SymbolDB.sqlite"});
    ASSERT_EQ(result.failed.size(), 3u);
    EXPECT_EQ(FileText(folders.code / "ZORDraw"), "old program");
    EXPECT_EQ(FileText(folders.data / "Data/SymbolDB.sqlite"), "new symbols");
    EXPECT_FALSE(fs::exists(folders.root / "ZORDraw"));
    EXPECT_FALSE(fs::exists(folders.data / "notes.txt"));
    EXPECT_FALSE(fs::exists(StagingFolder(folders.data)));
}

// Who can write the data folder cannot put code in the code folder: code is
// taken only from the code folder's staging folder.
TEST(StagedUpdate, CodeStagedInTheDataFolderIsNeverApplied) {
    test::UpdateFolders folders;
    WriteFile(folders.code / "ZORDraw", "old program");
    WriteFile(folders.data / "Data/PartsLib.sqlite", "old parts");
    Plant(folders.data, 0, "ZORDraw", "planted program");
    Plant(folders.data, 1, "libVecdraftControl.so", "planted control");
    Plant(folders.data, 2, "Data/PartsLib.sqlite", "new parts");
    TApplyResult result = ApplyStagedUpdates(folders.data, folders.code);
    EXPECT_EQ(result.applied, std::vector<std::string>{"Data/PartsLib.sqlite"});
    EXPECT_EQ(result.failed.size(), 2u);
    EXPECT_EQ(FileText(folders.code / "ZORDraw"), "old program");
    EXPECT_FALSE(fs::exists(folders.code / "libVecdraftControl.so"));
    EXPECT_EQ(FileText(folders.data / "Data/PartsLib.sqlite"), "new parts");
    EXPECT_FALSE(fs::exists(StagingFolder(folders.data)));

    // The same bytes staged in the code folder go in place.
    Plant(folders.code, 0, "ZORDraw", "planted program");
    result = ApplyStagedUpdates(folders.data, folders.code);
    EXPECT_EQ(result.applied, std::vector<std::string>{"ZORDraw"});
    EXPECT_EQ(FileText(folders.code / "ZORDraw"), "planted program");

    // Data kept in the code folder itself: its one staging folder holds both.
    Plant(folders.code, 0, "ZORDraw", "newer program");
    Plant(folders.code, 1, "Data/PartsLib.sqlite", "newer parts");
    result = ApplyStagedUpdates(folders.code, folders.code);
    EXPECT_EQ(result.applied, (std::vector<std::string>{"ZORDraw", "Data/PartsLib.sqlite"}));
    EXPECT_EQ(FileText(folders.code / "Data/PartsLib.sqlite"), "newer parts");
}

// A list is a few short lines: a huge one is refused before it is read, so a
// start stays quick and small.
TEST(StagedUpdate, AnOverlongListIsRefusedUnread) {
    test::UpdateFolders folders;
    WriteFile(folders.data / "Data/PartsLib.sqlite", "old parts");
    Plant(folders.data, 0, "Data/PartsLib.sqlite", "new parts");
    const fs::path list = StagingFolder(folders.data) / "Staged.lst";
    std::ofstream(list, std::ios::binary | std::ios::app)
        << "9\t" << std::string(64, '0') << "\t-\tData/PartsLib.sqlite";
    fs::resize_file(list, std::uintmax_t{400} << 20); // one line of 400 MB, with no disk behind it

    const auto start = std::chrono::steady_clock::now();
    const TApplyResult result = ApplyStagedUpdates(folders.data, folders.code);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_TRUE(result.applied.empty());
    ASSERT_EQ(result.failed.size(), 1u);
    EXPECT_LT(result.failed[0].size(), 1000u);
    EXPECT_EQ(FileText(folders.data / "Data/PartsLib.sqlite"), "old parts");
    EXPECT_FALSE(fs::exists(StagingFolder(folders.data)));
}

TEST(StagedUpdate, OnlyCodeAndDatabasesAreStaged) {
    test::UpdateFolders folders;
    WriteFile(folders.data / "x.part", "text");
    std::string why;
    EXPECT_FALSE(
        StageFile(Where(folders), folders.data / "x.part", Entry(folders.data / "x.part", "Help/a.txt"), &why));
    EXPECT_FALSE(why.empty());
}

TEST(UpdateFiles, InstallReplacesTargetOnlyWithTheCheckedBytes) {
    test::UpdateFolders folders;
    const fs::path target = folders.data / "Language/English.ini";
    WriteFile(target, "old");
    WriteFile(folders.data / "good.part", "new text");
    const TStagedFile good = Entry(folders.data / "good.part", "");
    WriteFile(folders.data / "bad.part", "new texT");

    std::string why;
    EXPECT_FALSE(InstallVerifiedFile(folders.data / "bad.part", target, good.size, good.sha256, false, {}, &why));
    EXPECT_EQ(FileText(target), "old");
    EXPECT_FALSE(fs::exists(folders.data / "bad.part"));

    const QDateTime listed = QDateTime::fromString("2024-03-05 14:07", "yyyy-MM-dd HH:mm");
    ASSERT_TRUE(InstallVerifiedFile(folders.data / "good.part", target, good.size, good.sha256, false, listed, &why))
        << why;
    EXPECT_EQ(FileText(target), "new text");
    EXPECT_EQ(QFileInfo(QString::fromStdString(target.string())).lastModified(), listed);
    EXPECT_EQ(std::distance(fs::directory_iterator(target.parent_path()), fs::directory_iterator()), 1)
        << "no temporary file left beside the target";
}

} // namespace
} // namespace zor::app
