// A user's data folder takes what it lacks from the pristine copy and keeps
// everything the user has.
#include "settings/DataFolderSeed.h"

#include "TempFolder.h"
#include "tests/FileText.h"

#include <gtest/gtest.h>

namespace zor::app {
namespace {

namespace fs = std::filesystem;

class DataFolderSeedTest : public testing::Test {
protected:
    // Builds a read-only pristine tree (settings file, language file, symbol database, empty
    // Userlib) and the data folder's parents, then removes the data folder itself so each test
    // decides whether it exists.
    void SetUp() override {
        for (const char* folder : {"pristine/Language", "pristine/Data", "pristine/Userlib", "home/share/ZORDraw"})
            fs::create_directories(dir_ / folder);
        fs::remove(Data());
        dir_.Write("pristine/Version.ini", "[Version]\r\nAboutVersion=1.0.01\r\n");
        dir_.Write("pristine/Language/English.lng", "[Main]\r\n");
        dir_.Write("pristine/Data/SymbolDB.sqlite", "symbols");
        // As an installation's files are: nobody may write them.
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(Pristine()))
            fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::remove);
    }
    // Gives owner write back to each pristine entry, undoing SetUp before the temporary tree goes.
    void TearDown() override {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(Pristine()))
            fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
    }
    fs::path Pristine() const { return dir_ / "pristine"; }
    fs::path Data() const { return dir_ / "home" / "share" / "ZORDraw"; }

    test::TempFolder dir_{"zor_seed"};
};

// The pristine files are read-only, so the owner-write bit expected on the copies shows that their
// permissions are not carried over.
TEST_F(DataFolderSeedTest, AFreshFolderGetsEveryPieceAndCanWriteIt) {
    std::string why;
    ASSERT_TRUE(SeedDataFolder(Data(), Pristine(), &why)) << why;
    EXPECT_EQ(test::FileText(Data() / "Version.ini"), test::FileText(Pristine() / "Version.ini"));
    EXPECT_EQ(test::FileText(Data() / "Language" / "English.lng"), "[Main]\r\n");
    EXPECT_EQ(test::FileText(Data() / "Data" / "SymbolDB.sqlite"), "symbols");
    EXPECT_TRUE(fs::is_directory(Data() / "Userlib"));
    for (const fs::path& piece : {Data() / "Version.ini", Data() / "Data", Data() / "Data" / "SymbolDB.sqlite"})
        EXPECT_NE(fs::status(piece).permissions() & fs::perms::owner_write, fs::perms::none) << piece;
    // Only the data folder's top level is searched for a leftover .new entry.
    for (const fs::directory_entry& entry : fs::directory_iterator(Data()))
        EXPECT_NE(entry.path().extension(), ".new") << "a copy left beside its place";
}

TEST_F(DataFolderSeedTest, WhatTheUserHasIsNeverWrittenOver) {
    fs::create_directories(Data());
    dir_.Write("home/share/ZORDraw/Version.ini", "[Version]\r\nDisplayAgree=0\r\n");
    fs::create_directories(Data() / "Data"); // the user removed the libraries: offered back later, not here
    // Userlib is a link to a path that does not exist; it must stay a link, and its target must
    // not be made.
    fs::create_symlink(dir_ / "elsewhere", Data() / "Userlib");
    ASSERT_TRUE(SeedDataFolder(Data(), Pristine()));
    EXPECT_EQ(test::FileText(Data() / "Version.ini"), "[Version]\r\nDisplayAgree=0\r\n");
    EXPECT_TRUE(fs::is_empty(Data() / "Data"));
    EXPECT_TRUE(fs::is_symlink(Data() / "Userlib"));
    EXPECT_FALSE(fs::exists(dir_ / "elsewhere"));
    EXPECT_EQ(test::FileText(Data() / "Language" / "English.lng"), "[Main]\r\n") << "the missing piece is still given";
}

TEST_F(DataFolderSeedTest, AFolderThatCannotBeMadeIsAFailureWithItsReason) {
    // home/share is empty once SetUp has removed ZORDraw, so it can be removed and replaced by a
    // file, leaving no way to make the data folder.
    fs::remove(dir_ / "home" / "share");
    dir_.Write("home/share", "a file where the folder should be");
    std::string why;
    EXPECT_FALSE(SeedDataFolder(Data(), Pristine(), &why));
    // The reason must contain the data folder's path.
    EXPECT_NE(why.find(Data().string()), std::string::npos) << why;
}

} // namespace
} // namespace zor::app
