#include "update/StagedUpdate.h"
#include "update/UpdateFiles.h"

#include "UpdateTempFolder.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <iterator>

namespace zor::app {
namespace {

namespace fs = std::filesystem;
using test::FileText;
using test::WriteFile;

TStagedFile Entry(const fs::path& file, const std::string& target) {
    return {.target = target, .size = fs::file_size(file), .sha256 = FileSha256(file), .time = {}};
}

// Stages bytes for target as a verified download would be.
void Stage(const fs::path& data, const std::string& target, const std::string& bytes) {
    const fs::path download = data / "download.part";
    WriteFile(download, bytes);
    std::string why;
    ASSERT_TRUE(StageFile(data, download, Entry(download, target), &why)) << why;
}

TEST(StagedUpdate, CodeAndDatabasesWaitThenGoInPlace) {
    test::UpdateFolders folders;
    WriteFile(folders.code / "ZORDraw", "old program");
    WriteFile(folders.data / "Data/PartsLib.sqlite", "old parts");
    GUpdatePending = false;
    Stage(folders.data, "ZORDraw", "new program");
    Stage(folders.data, "libVecdraftControl.so", "new control");
    Stage(folders.data, "Data\\PartsLib.sqlite", "new parts");
    EXPECT_TRUE(GUpdatePending);
    EXPECT_EQ(FileText(folders.code / "ZORDraw"), "old program");
    EXPECT_EQ(FileText(folders.data / "Data/PartsLib.sqlite"), "old parts");
    EXPECT_FALSE(fs::exists(folders.data / "download.part"));

    const TApplyResult result = ApplyStagedUpdates(folders.data, folders.code);
    EXPECT_EQ(result.applied.size(), 3u);
    EXPECT_TRUE(result.failed.empty());
    EXPECT_EQ(FileText(folders.code / "ZORDraw"), "new program");
    EXPECT_EQ(FileText(folders.code / "libVecdraftControl.so"), "new control");
    EXPECT_EQ(FileText(folders.data / "Data/PartsLib.sqlite"), "new parts");
    EXPECT_FALSE(fs::exists(folders.data / "ZORDraw")); // code never in the data folder
    EXPECT_NE(fs::status(folders.code / "ZORDraw").permissions() & fs::perms::owner_exec, fs::perms::none);
    EXPECT_FALSE(fs::exists(StagingFolder(folders.data)));
    EXPECT_FALSE(GUpdatePending);
    // A second start finds nothing to do.
    EXPECT_TRUE(ApplyStagedUpdates(folders.data, folders.code).applied.empty());
}

TEST(StagedUpdate, AlteredOrMisdirectedFilesAreNotApplied) {
    test::UpdateFolders folders;
    WriteFile(folders.code / "ZORDraw", "old program");
    WriteFile(folders.data / "Data/SymbolDB.sqlite", "old symbols");
    Stage(folders.data, "ZORDraw", "new program");
    Stage(folders.data, "Data/SymbolDB.sqlite", "new symbols");
    // Changed after the download was checked: same size, other bytes.
    WriteFile(StagingFolder(folders.data) / "0.staged", "bad program");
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

TEST(StagedUpdate, OnlyCodeAndDatabasesAreStaged) {
    test::UpdateFolders folders;
    WriteFile(folders.data / "x.part", "text");
    std::string why;
    EXPECT_FALSE(StageFile(folders.data, folders.data / "x.part", Entry(folders.data / "x.part", "Help/a.txt"), &why));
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
