#include "settings/SettingsGlobals.h"

#include "FileText.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace zor::app {
namespace {

namespace fs = std::filesystem;

class SettingsTest : public ::testing::Test {
protected:
    void TearDown() override { FreeSettingsGlobals(); }

    const fs::path& Folder() const { return folder_.Path(); }
    // Binary mode keeps every \r\n as given; the path is returned so a case can keep it, as
    // outsideFile does.
    fs::path Put(const fs::path& file, const std::string& text) const {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    std::string Stored(const char* key) const {
        return ini::IniFile(Folder() / "Version.ini").ReadString("Version", key, "<none>");
    }

    test::TempFolder folder_{"zor_settings"};
};

TEST_F(SettingsTest, WithoutFilesEveryGetterAnswersItsDefault) {
    CreateSettingsGlobals(Folder(), true);
    const TVersion& v = *GVersion;
    EXPECT_EQ(v.GetAboutVersion(), "1.0.01");
    EXPECT_FALSE(v.GetAutoSave());
    EXPECT_EQ(v.GetAutoSaveInterval(), 5);
    EXPECT_EQ(v.GetDefaultLanguageName(), "English");
    EXPECT_EQ(v.GetFileHistoryMax(), 5);
    EXPECT_FALSE(v.GetKeepConnectLineTool());
    EXPECT_TRUE(v.GetSplashShowSet());
    EXPECT_EQ(v.GetUseArea(), 1);
    for (std::string_view language : kLanguageFlags)
        EXPECT_EQ(v.GetLanguageFlag(language), 0) << language;
    EXPECT_TRUE(v.GetAutoBack());
    EXPECT_EQ(v.GetTimeInv(), 5);
    EXPECT_FALSE(v.GetAutoBackError());

    const TCADInfo& cad = *GCADInfo;
    EXPECT_EQ(cad.GetShowConnectorCodeType(), 0);
    EXPECT_TRUE(cad.GetShowGrid());
    EXPECT_TRUE(cad.GetShowRuler());
    EXPECT_FALSE(cad.GetSnapToConnectionPoint());
    EXPECT_TRUE(cad.GetSnapToGrid());
    EXPECT_FALSE(cad.GetSnapToMM());
    EXPECT_FALSE(cad.GetSnapToRuler());
    EXPECT_TRUE(cad.GetSnapToShapeVertex());
    EXPECT_TRUE(cad.GetSnapToShare());
    EXPECT_EQ(cad.GetSpanLineType(), 0);

    // Stale values go in first, so the checks show that the reads overwrote them.
    GAboutVersion = "stale";
    ReadAboutVersion(Folder());
    EXPECT_EQ(GAboutVersion, "") << "unlike the getter, the about box's own default is empty";
    GDisplayAgree = false;
    ReadDisplayAgree(Folder());
    EXPECT_TRUE(GDisplayAgree);
    EXPECT_EQ(GFileHistory->Count(), 0);
    // Only the recent-files list is created; the settings files wait for a first setter.
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder()), fs::directory_iterator()), 1);
    EXPECT_TRUE(fs::exists(Folder() / "FileHistory.txt"));
}

// The expected text shows keys appended in the order they were first set, each line ending in
// \r\n; passing false leaves GFileHistory null.
TEST_F(SettingsTest, SettersWriteAtOnceAndGettersReadWhatIsOnDisk) {
    CreateSettingsGlobals(Folder(), false);
    EXPECT_EQ(GFileHistory, nullptr);
    TVersion& v = *GVersion;
    TCADInfo& cad = *GCADInfo;
    v.SetAutoSave(true);
    v.SetAutoSaveInterval(12);
    v.SetDefaultLanguageName("Japanese");
    v.SetKeepConnectLineTool(true);
    v.SetSplashShowSet(false);
    v.SetUseArea(3);
    v.SetAutoBackError(true);
    cad.SetShowConnectorCodeType(2);
    cad.SetShowGrid(false);
    cad.SetShowRuler(false);
    cad.SetSnapToGrid(false);
    cad.SetSnapToRuler(true);
    cad.SetSnapToShapeVertex(false);
    cad.SetSnapToShare(false);
    cad.SetSpanLineType(1);
    EXPECT_EQ(test::FileText(Folder() / "Version.ini"), "[Version]\r\nAutoSave=1\r\nAutoSaveInterval=12\r\n"
                                                        "DefaultLanguageName=Japanese\r\nKeepConnectLineTool=1\r\n"
                                                        "SplashShowSet=0\r\nUseArea=3\r\nAutoBackError=1\r\n");
    EXPECT_EQ(test::FileText(Folder() / "CAD.ini"),
              "[CAD]\r\nShowConnectorCodeType=2\r\nShowGrid=0\r\nShowRuler=0\r\n"
              "SnapToGrid=0\r\nSnapToRuler=1\r\nSnapToShapeVertex=0\r\nSnapToShare=0\r\n"
              "SpanLineType=1\r\n");

    // Another program changes the files: the next read sees it.
    Put(Folder() / "CAD.ini", "[cad]\nsnaptoconnectionpoint=1\nSnapToMM=$1\nShowGrid=7\n");
    // Section and key are found in lower case and with LF line ends; a value written $1 and
    // ShowGrid=7 both read true.
    EXPECT_TRUE(cad.GetSnapToConnectionPoint());
    EXPECT_TRUE(cad.GetSnapToMM());
    EXPECT_TRUE(cad.GetShowGrid());
    EXPECT_TRUE(cad.GetSnapToGrid()) << "a key no longer in the file answers its default";
    // Clearing writes DisplayAgree into the Version.ini the setters built, and the next read gives
    // false.
    ClearDisplayAgree(Folder());
    ReadDisplayAgree(Folder());
    EXPECT_FALSE(GDisplayAgree);
    // Writing the whole file drops the earlier keys; a language flag holds any integer, here 2.
    Put(Folder() / "Version.ini", "[Version]\r\nAboutVersion=2.3.4\r\nGerman=1\r\nSpanish=2\r\n");
    ReadAboutVersion(Folder());
    EXPECT_EQ(GAboutVersion, "2.3.4");
    EXPECT_EQ(v.GetAboutVersion(), "2.3.4");
    EXPECT_EQ(v.GetLanguageFlag("German"), 1);
    EXPECT_EQ(v.GetLanguageFlag("Spanish"), 2);
}

TEST_F(SettingsTest, TheFirstStartTakesTheInstallersLanguageOnce) {
    // outside sits beside the temporary folder, its name carrying the process id; its file must
    // stay unread and undeleted through every case.
    const fs::path outside = folder_.Path().parent_path() / ("zor_settings_outside_" + std::to_string(::getpid()));
    fs::create_directories(outside);
    const fs::path outsideFile = Put(outside / "lan.txt", "2052\r\n");
    struct Case {
        const char* what;
        std::string content;
        std::string named; // InstallLanPath; relative to the data folder unless absolute
        const char* startNum;
        const char* language;      // "<none>": not written
        const char* startNumAfter; // "<none>": neither there nor written
        bool deleted;
    } const cases[] = {
        {"Chinese at first start", "2052\r\n", "lan.txt", "0", "Chinese", "1", true},
        {"not the first start", "2052\r\n", "lan.txt", "1", "<none>", "1", true},
        {"no StartNum yet", "1041", "sub/lan.txt", nullptr, "Japanese", "1", true},
        {"Russian is 1000", "1000\nignored", "lan.txt", "0", "Russian", "1", true},
        {"1049 is unknown", "1049", "lan.txt", "0", "", "1", true},
        {"not a number", "abc", "lan.txt", "0", "<none>", "0", true},
        {"no file", "", "", "0", "<none>", "0", false},
        {"outside the data folder", "", outsideFile.string(), "0", "<none>", "0", false},
        {"up and out", "", "../" + outside.filename().string() + "/lan.txt", "0", "<none>", "0", false},
        {"a link leading out", "", "link.txt", "0", "<none>", "0", false},
        {"a folder", "", "Data", "0", "<none>", "0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty folder holding Data and a link.txt to the outside file,
        // so the link and folder cases have their targets.
        fs::remove_all(Folder());
        fs::create_directories(Folder() / "Data");
        fs::create_symlink(outsideFile, Folder() / "link.txt");
        std::string ini = "[Version]\r\nInstallLanPath=" + c.named + "\r\n";
        // A null startNum leaves the key out, giving the no StartNum case.
        if (c.startNum)
            ini += std::string("StartNum=") + c.startNum + "\r\n";
        Put(Folder() / "Version.ini", ini);
        // Cases without content write no file; the paths they name are refused before any read.
        if (!c.content.empty())
            Put(Folder() / c.named, c.content);

        TVersion version(Folder());
        // Constructing TVersion ran the first-start routine; Stored reads what it wrote.
        EXPECT_EQ(Stored("DefaultLanguageName"), c.language);
        EXPECT_EQ(Stored("StartNum"), c.startNumAfter);
        if (!c.content.empty()) {
            // Only files that a case wrote are checked: even the not a number and not the first
            // start cases delete theirs.
            EXPECT_EQ(fs::exists(Folder() / c.named), !c.deleted);
        }
        EXPECT_EQ(test::FileText(outsideFile), "2052\r\n") << "a file outside is neither read nor deleted";
    }
    fs::remove_all(outside);
}

TEST_F(SettingsTest, TheRecentFilesListKeepsItsLinesAndIsWrittenAtTheEnd) {
    // CRLF and LF lines are mixed with an empty line; each line, the empty one too, is one entry,
    // index 0 first.
    Put(Folder() / "FileHistory.txt", "/d/e.zord\r\n\r\n/d/c.zord\n/d/b.zord\r\n/d/a.zord\r\n");
    CreateSettingsGlobals(Folder(), true);
    TFileHistory& history = *GFileHistory;
    ASSERT_EQ(history.Count(), 5);
    EXPECT_EQ(history.GetFilePath(1), "") << "an empty line is an entry";
    EXPECT_EQ(history.GetFileName(2), "c.zord");

    // Adding to five entries puts /d/f.zord at 0 and drops index 4, so /d/a.zord goes and
    // /d/b.zord moves to 4; the second add gives f, f, e, empty, c.
    history.AddFile("/d/f.zord");
    EXPECT_EQ(history.Count(), 5) << "the oldest went";
    EXPECT_EQ(history.GetFilePath(0), "/d/f.zord");
    EXPECT_EQ(history.GetFilePath(4), "/d/b.zord");
    history.AddFile("/d/f.zord");
    EXPECT_EQ(history.GetFilePath(1), "/d/f.zord") << "a path opened twice is listed twice";
    EXPECT_THROW((void)history.GetFilePath(5), std::out_of_range);
    // The file keeps its LF line until the save, which writes every line with \r\n.
    EXPECT_EQ(test::FileText(history.File()), "/d/e.zord\r\n\r\n/d/c.zord\n/d/b.zord\r\n/d/a.zord\r\n")
        << "written at the end";

    FreeSettingsGlobals();
    EXPECT_EQ(test::FileText(Folder() / "FileHistory.txt"), "/d/f.zord\r\n/d/f.zord\r\n/d/e.zord\r\n\r\n/d/c.zord\r\n");
    const auto leftovers = std::distance(fs::directory_iterator(Folder()), fs::directory_iterator());
    EXPECT_EQ(leftovers, 1) << "no temporary file stays";

    // A list that cannot grow keeps nothing but still does not fail.
    Put(Folder() / "Version.ini", "[Version]\r\nFileHistoryMax=0\r\n");
    // FileHistoryMax in Version.ini, set before the globals are made, gives GFileHistory its
    // length; after two adds the test expects one entry.
    fs::remove(Folder() / "FileHistory.txt");
    CreateSettingsGlobals(Folder(), true);
    GFileHistory->AddFile("/d/g.zord");
    GFileHistory->AddFile("/d/h.zord");
    EXPECT_EQ(GFileHistory->Count(), 1);
}

TEST_F(SettingsTest, AListThatCanBeNeitherReadNorCreatedWorksInMemoryOnly) {
    // Each a place where no writer, root included, makes the file.
    const fs::path plain = Put(Folder() / "plain", "a file where a folder should be");
    struct Case {
        const char* name;
        fs::path folder;
        std::function<void()> prepare;
    } const cases[] = {
        {"a folder at its name", Folder() / "a", [&] { fs::create_directories(Folder() / "a" / "FileHistory.txt"); }},
        {"a folder that cannot be made", plain / "sub", [] {}},
        {"a link into a file", Folder() / "b",
         [&] {
             fs::create_directories(Folder() / "b");
             fs::create_symlink(plain / "FileHistory.txt", Folder() / "b" / "FileHistory.txt");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        // TFileHistory takes its length as a callable, here a fixed 5.
        TFileHistory history(c.folder, [] { return 5; });
        // A non-empty Unkept is the message for a file that can be neither read nor created; adds
        // still work in memory, newest at 0.
        EXPECT_FALSE(history.Unkept().isEmpty());
        EXPECT_EQ(history.Count(), 0);
        history.AddFile("/d/a.zord");
        history.AddFile("/d/b.zord");
        EXPECT_EQ(history.GetFilePath(0), "/d/b.zord");
        EXPECT_EQ(history.Count(), 2);
        EXPECT_NO_THROW(history.Save()) << "said once, at the start";
        // plain keeps its text: no case wrote into it, either through the link or through the path
        // below it.
        EXPECT_EQ(test::FileText(plain), "a file where a folder should be");
    }
    // The folder at the list's file name is still a folder after the save.
    EXPECT_TRUE(fs::is_directory(Folder() / "a" / "FileHistory.txt"));

    // Nor does it keep the program from starting.
    CreateSettingsGlobals(Folder() / "a", true);
    ASSERT_NE(GFileHistory, nullptr);
    EXPECT_FALSE(GFileHistory->Unkept().isEmpty());
    // A folder that only lacks the file can create it, so its Unkept is empty.
    EXPECT_TRUE(TFileHistory(Folder(), [] { return 5; }).Unkept().isEmpty());
}

// Two programs on one data folder, each with its list since its start,
// ending in either order.
TEST_F(SettingsTest, TwoProgramsEndingKeepEachOthersRecentFiles) {
    struct Case {
        const char* name;
        QStringList first, second; // what each program opens
        bool firstEndsFirst;
        std::string expected;
    } const cases[] = {
        {"both open files", {"/a/1", "/a/2"}, {"/b/1"}, true, "/b/1\r\n/a/2\r\n/a/1\r\n/old/1\r\n/old/2\r\n"},
        {"the other order", {"/a/1", "/a/2"}, {"/b/1"}, false, "/a/2\r\n/a/1\r\n/b/1\r\n/old/1\r\n/old/2\r\n"},
        {"one opens nothing", {}, {"/b/1", "/b/2"}, true, "/b/2\r\n/b/1\r\n/old/1\r\n/old/2\r\n"},
        {"one opens nothing, ending last", {"/a/1"}, {}, true, "/a/1\r\n/old/1\r\n/old/2\r\n"},
        {"the oldest go past the length", {"/a/1", "/a/2", "/a/3"}, {"/b/1", "/b/2"}, true,
         "/b/2\r\n/b/1\r\n/a/3\r\n/a/2\r\n/a/1\r\n"},
    };
    const auto length = [] { return 5; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put(Folder() / "FileHistory.txt", "/old/1\r\n/old/2\r\n");
        // Both lists read the same two old lines before either one saves.
        TFileHistory first(Folder(), length);
        TFileHistory second(Folder(), length);
        for (const QString& path : c.first)
            first.AddFile(path);
        for (const QString& path : c.second)
            second.AddFile(path);
        (c.firstEndsFirst ? first : second).Save();
        (c.firstEndsFirst ? second : first).Save();
        // Each save puts its own additions, newest first, ahead of what is on disk: in the first
        // case, first writes /a/2 /a/1 /old/1 /old/2 and second then puts /b/1 before them; in the
        // last case, the five-line cap drops both old lines.
        EXPECT_EQ(test::FileText(Folder() / "FileHistory.txt"), c.expected);
    }
}

// A byte-order mark is the file's only at its start: a path that starts
// with U+FEFF keeps it through any number of saves.
TEST_F(SettingsTest, APathOrValueStartingWithAByteOrderMarkKeepsItAtEverySave) {
    const QString mark(QChar(0xFEFF));
    fs::copy_file(fs::path(ZOR_FIXTURES_DIR) / "damaged/file_history/line-with-two-byte-order-marks",
                  Folder() / "FileHistory.txt");
    for (int save = 0; save < 3; ++save) {
        SCOPED_TRACE(save);
        TFileHistory history(Folder(), [] { return 5; });
        // The fixture reads as one entry, a lone U+FEFF; each round adds a path in front, so that
        // entry sits at index save.
        ASSERT_EQ(history.Count(), save + 1);
        EXPECT_EQ(history.GetFilePath(save), mark);
        history.AddFile(mark + QStringLiteral("/d/%1.zord").arg(save));
        history.Save();
        // A list read anew from the saved file must show the added path with its U+FEFF.
        EXPECT_EQ(TFileHistory(Folder(), [] { return 5; }).GetFilePath(0), mark + QStringLiteral("/d/%1.zord").arg(save));
    }

    // The file opens with a NUL byte, after which no section header is seen:
    // the same bytes without it show the value to the settings.
    const std::string fixture =
        test::FileText(fs::path(ZOR_FIXTURES_DIR) / "damaged/settings_ini/language-name-with-two-byte-order-marks");
    ASSERT_EQ(fixture.front(), '\0');
    for (const std::string& text : {fixture, fixture.substr(1)}) {
        SCOPED_TRACE(text.size());
        Put(Folder() / "Version.ini", text);
        // Whatever the getter answers for each text, writing it back three times must not change
        // it.
        TVersion version(Folder());
        const QString first = version.GetDefaultLanguageName();
        for (int save = 0; save < 3; ++save) {
            version.SetDefaultLanguageName(version.GetDefaultLanguageName());
            EXPECT_EQ(version.GetDefaultLanguageName(), first) << save;
        }
    }
    // The last text written was the fixture without its NUL, whose stored name is two U+FEFF
    // before English.
    EXPECT_EQ(TVersion(Folder()).GetDefaultLanguageName(), mark + mark + QStringLiteral("English"));

    TVersion version(Folder());
    // EF BB BF is the UTF-8 of U+FEFF, written straight into the value; both ReadAboutVersion and
    // the getter must keep it as a character.
    ini::IniFile(Folder() / "Version.ini").WriteString("Version", "AboutVersion", "\xEF\xBB\xBF" "2.0");
    ReadAboutVersion(Folder());
    EXPECT_EQ(GAboutVersion, mark + QStringLiteral("2.0"));
    EXPECT_EQ(version.GetAboutVersion(), mark + QStringLiteral("2.0"));
}

} // namespace
} // namespace zor::app
