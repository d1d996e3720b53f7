/*
 * Tests how the update list is read, checked against the folders and written back. ReadUpdateList
 * turns the list text into parallel webFiles and files entries, the kept Version.ini entries and
 * IniFileVersion, or refuses the text and gives a reason. SafeTarget resolves a listed path under
 * the install folder. CheckFilesToUpdate compares each entry with what is on disk and sets its
 * skip flag. WriteKeptEntries later puts the kept values back into a replaced Version.ini. Each
 * test makes its own temporary data and code folders, so no state is shared beyond kHash.
 */
#include "update/UpdateFiles.h"
#include "update/UpdateList.h"

#include "UpdateTempFolder.h"

#include "ini/IniFile.h"

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

namespace zor::app {
namespace {

namespace fs = std::filesystem;
using test::WriteFile;

// 64 characters, the length of a hex SHA-256, so test lines pass the hash check.
const std::string kHash(64, 'a');

// Builds a one-entry section with CRLF line ends, then appends extra; e.g. ListOf("AddFile",
// "a;d") gives "[AddFile]\r\nFileCount=1\r\nFileName[1]=a;d\r\n".
std::string ListOf(const std::string& section, const std::string& line, const std::string& extra = {}) {
    return "[" + section + "]\r\nFileCount=1\r\nFileName[1]=" + line + "\r\n" + extra;
}

// The file is opened because setFileTime works only on an open QFile. The date uses the list's own
// format, so a test can make the disk date equal to a listed date or one minute off it.
void SetTime(const fs::path& file, const char* date) {
    QFile f(QString::fromStdString(file.string()));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::fromString(date, "yyyy-MM-dd HH:mm"), QFileDevice::FileModificationTime));
}

TEST(UpdateList, ReadsFieldsInListOrder) {
    // The text mixes LF line ends, a lowercase key, spaces around fields, a backslash folder and
    // an uppercase hash, so the reader must accept all of these.
    const std::string text = "[FileInfo]\nFileCount=2\nFileName[1]=ZORDraw;2024-01-02 03:04;Program;5000;" + kHash +
                             "\nfilename[2]=Language\\English.ini ; 2024-01-02 03:05 ; Texts\n"
                             "[AddFile]\nFileCount=1\nFileName[1]=Help/Guide/a.html;2024-01-02 03:06;Guide;0;" +
                             std::string(64, 'B') +
                             "\n[FileVersion]\nIniFileVersion=7\n[VersionInfo]\nInfoCount=1\nInfoString[1]=HTTPURL;Url\n";
    std::string why;
    const std::optional<TUpdateList> list = ReadUpdateList(text, &why);
    ASSERT_TRUE(list) << why;
    // FileInfo and AddFile entries are appended in list order, and webFiles and files stay the
    // same length.
    ASSERT_EQ(list->webFiles.size(), 3u);
    ASSERT_EQ(list->files.size(), 3u);
    const TWebFileInfo& program = list->webFiles[0];
    // A bare name with no slash leaves the folder empty.
    EXPECT_EQ(program.folder, "");
    EXPECT_EQ(program.fileName, "ZORDraw");
    EXPECT_EQ(program.date, "2024-01-02 03:04");
    EXPECT_EQ(program.third, "Program");
    EXPECT_EQ(program.size, 5000u);
    EXPECT_EQ(program.sha256, kHash);
    EXPECT_FALSE(program.skip);
    const TWebFileInfo& texts = list->webFiles[1];
    EXPECT_EQ(texts.folder, "Language");
    EXPECT_EQ(texts.fileName, "English.ini");
    // A line with only three fields is accepted and keeps size at zero.
    EXPECT_FALSE(texts.size) << "an older line without size and hash";
    const TWebFileInfo& guide = list->webFiles[2];
    EXPECT_EQ(guide.RelativePath(), "Help/Guide/a.html");
    EXPECT_TRUE(guide.addFile);
    // The AddFile entry is already marked skip after reading, before any check.
    EXPECT_TRUE(guide.skip);
    // The uppercase hash is stored lowercased.
    EXPECT_EQ(guide.sha256, std::string(64, 'b'));
    // The folder of the files entry is the path up to its last slash, with forward slashes.
    EXPECT_EQ(list->files[2].folder, "Help/Guide");
    EXPECT_EQ(list->iniFileVersion, "7");
    // Each InfoString "section;key" becomes one kept entry, and its value is still empty at this
    // point.
    ASSERT_EQ(list->keep.size(), 1u);
    EXPECT_EQ(list->keep[0].section, "HTTPURL");
    EXPECT_EQ(list->keep[0].key, "Url");
}

TEST(UpdateList, RefusesHostileAndMalformedLists) {
    const std::string tail = ";2024-01-02 03:04;x;10;" + kHash;
    // Each case must be refused with a non-empty reason; the name labels a failure. For example,
    // 4294967297 is 2^32 + 1, one more than a 32-bit size can hold.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"parent folder", ListOf("FileInfo", "Data/../../etc/passwd" + tail)},
        {"absolute path", ListOf("FileInfo", "/etc/passwd" + tail)},
        {"backslash root", ListOf("AddFile", "\\\\server\\share\\x" + tail)},
        {"drive letter", ListOf("FileInfo", "C:\\Windows\\x.dll" + tail)},
        {"control character", ListOf("FileInfo", std::string("a\x01.txt") + tail)},
        {"empty path", ListOf("FileInfo", tail)},
        {"too few fields", ListOf("FileInfo", "a.txt;2024-01-02 03:04")},
        {"bad date", ListOf("FileInfo", "a.txt;yesterday;x;10;" + kHash)},
        {"size over 4 GB", ListOf("FileInfo", "a.txt;2024-01-02 03:04;x;4294967297;" + kHash)},
        {"size not a number", ListOf("FileInfo", "a.txt;2024-01-02 03:04;x;-1;" + kHash)},
        {"short hash", ListOf("FileInfo", "a.txt;2024-01-02 03:04;x;10;abc")},
        {"count over 10000", "[FileInfo]\nFileCount=10001\n"},
        {"negative count", "[AddFile]\nFileCount=-1\n"},
        {"line missing", "[FileInfo]\nFileCount=2\nFileName[1]=a.txt" + tail + "\n"},
        {"kept entry without key", ListOf("FileInfo", "a.txt" + tail, "[VersionInfo]\nInfoCount=1\nInfoString[1]=HTTPURL\n")},
        {"over 1 MB", ListOf("FileInfo", "a.txt" + tail, "; " + std::string(kMaxListBytes, 'x'))},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(ReadUpdateList(c.text, &why)) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
    }
    std::string why;
    // Unlike "..", a "./" segment and a doubled slash are accepted.
    EXPECT_TRUE(ReadUpdateList(ListOf("FileInfo", "./Data//a.txt" + tail), &why)) << why;
}

TEST(UpdateList, TargetsThroughLinksLeadingOutAreRefused) {
    // Help is a link to a folder outside data, Link.ini is a link to a file outside it, and Inner
    // is a link to data/Data, which stays inside.
    test::UpdateFolders folders;
    const fs::path outside = folders.root / "outside";
    fs::create_directories(outside);
    fs::create_directory_symlink(outside, folders.data / "Help");
    fs::create_symlink(outside / "x.ini", folders.data / "Link.ini");
    fs::create_directory_symlink(folders.data / "Data", folders.data / "Inner");
    std::string why;
    EXPECT_FALSE(SafeTarget(folders.data, "Help/a.html", &why));
    EXPECT_FALSE(SafeTarget(folders.data, "Link.ini", &why));
    // A link that stays inside the folder is allowed, and the result is built on the canonical
    // data folder.
    EXPECT_EQ(SafeTarget(folders.data, "Inner/b.txt", &why), fs::canonical(folders.data) / "Inner/b.txt");
    // A path that does not exist yet is still resolved, under the canonical folder.
    EXPECT_EQ(SafeTarget(folders.data, "New/c.txt", &why), fs::canonical(folders.data) / "New/c.txt");
}

// One listed file against the install folder: section, whether it is there,
// the dates or "IniFileVersion"s equal, the answer and the skip flag.
TEST(UpdateList, CheckFilesToUpdateTable) {
    // Expected results: a FileInfo file that is absent gives -1; one that is present with the same
    // date gives 0 and skip; a different date gives 1. An AddFile entry gives 0 and is skipped
    // only if the file is already there.
    const struct {
        const char* section;
        const char* file;
        bool present;
        bool same;
        int answer;
        bool skip;
    } cases[] = {
        {"FileInfo", "Help/a.txt", false, false, -1, false},
        {"FileInfo", "Help/a.txt", true, true, 0, true},
        {"FileInfo", "Help/a.txt", true, false, 1, false},
        {"AddFile", "Help/a.txt", false, false, 0, false},
        {"AddFile", "Help/a.txt", true, false, 0, true},
        {"FileInfo", "Version.ini", true, true, 0, true},
        {"FileInfo", "Version.ini", true, false, 1, false},
        {"FileInfo", "ZORDraw", true, true, 0, true}, // looked for in the code folder
        {"FileInfo", "ZORDraw", false, false, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + " " + c.file + (c.present ? " present" : " absent") +
                     (c.same ? " same" : " different"));
        // The folders are fresh for each case, so a file written by an earlier case cannot change
        // the answer.
        test::UpdateFolders folders;
        const TUpdateFolders where{.install = folders.data, .code = folders.code};
        const std::string text = ListOf(c.section, std::string(c.file) + ";2024-01-02 03:04;x;1;" + kHash,
                                        "[FileVersion]\nIniFileVersion=2\n[VersionInfo]\nInfoCount=1\n"
                                        "InfoString[1]=HTTPURL;Url\n");
        std::optional<TUpdateList> list = ReadUpdateList(text, nullptr);
        ASSERT_TRUE(list);
        if (c.present) {
            // LocalFile decides whether the entry lives in the install folder or the code folder;
            // ZORDraw is found in the code folder.
            const fs::path local = where.LocalFile(list->webFiles[0]);
            WriteFile(local, "[System]\r\nIniFileVersion=1\r\n[HTTPURL]\r\nUrl=https://mine/\r\n");
            if (c.same)
                ini::IniFile(local).WriteString("System", "IniFileVersion", "2");
            // The time is set last, because WriteFile and WriteString would otherwise move the
            // modification time away from the listed date.
            SetTime(local, c.same ? "2024-01-02 03:04" : "2024-01-02 03:05");
        }
        EXPECT_EQ(CheckFilesToUpdate(where, *list, false, 0), c.answer);
        EXPECT_EQ(list->webFiles[0].skip, c.skip);
        // The kept values are read from the local Version.ini only when it is going to be
        // replaced.
        const bool keepsRead = std::string(c.file) == "Version.ini" && !c.same;
        EXPECT_EQ(list->keep[0].value, keepsRead ? "https://mine/" : "");
    }
}

TEST(UpdateList, SymbolDatabaseInDatabaseModeFollowsTheUpdateCount) {
    test::UpdateFolders folders;
    // The database on disk is newer than the 1999 date in the list, and the entry stays skipped in
    // database mode until FetchEveryFile is called with false.
    WriteFile(folders.data / "Data/SymbolDB.sqlite", "db");
    std::optional<TUpdateList> list =
        ReadUpdateList(ListOf("FileInfo", "Data/SymbolDB.sqlite;1999-01-01 00:00;x;1;" + kHash), nullptr);
    ASSERT_TRUE(list);
    const TUpdateFolders where{.install = folders.data, .code = folders.code};
    EXPECT_EQ(CheckFilesToUpdate(where, *list, true, 0), 0);
    EXPECT_TRUE(list->webFiles[0].skip);
    FetchEveryFile(*list, true);
    EXPECT_TRUE(list->webFiles[0].skip);
    FetchEveryFile(*list, false);
    EXPECT_FALSE(list->webFiles[0].skip);
}

TEST(UpdateList, ReplacedVersionIniKeepsItsEntries) {
    test::UpdateFolders folders;
    const fs::path versionIni = folders.data / "Version.ini";
    // The local Version.ini holds the user's values for HTTPURL/Url and Version/WebPath, which the
    // list asks to keep.
    WriteFile(versionIni, "[System]\r\nIniFileVersion=1\r\n[HTTPURL]\r\nUrl=https://mine/\r\n[Version]\r\nWebPath=Mine\r\n");
    std::optional<TUpdateList> list = ReadUpdateList(
        ListOf("FileInfo", "Version.ini;2024-01-02 03:04;x;1;" + kHash,
               "[FileVersion]\nIniFileVersion=2\n[VersionInfo]\nInfoCount=2\nInfoString[1]=HTTPURL;Url\n"
               "InfoString[2]=Version;WebPath\n"),
        nullptr);
    ASSERT_TRUE(list);
    // IniFileVersion 1 against the listed 2 makes this the one file to update, and the check reads
    // the kept values from the old file.
    ASSERT_EQ(CheckFilesToUpdate({.install = folders.data, .code = folders.code}, *list, false, 0), 1);
    // This stands for the downloaded file: a new version, an empty Url, another WebPath and a new
    // key.
    WriteFile(versionIni, "[System]\r\nIniFileVersion=2\r\n[HTTPURL]\r\nUrl=\r\n[Version]\r\nWebPath=ZORDraw\r\nNew=1\r\n");
    // Only the kept keys are overwritten; IniFileVersion 2 and New=1 from the new file stay as
    // they are.
    WriteKeptEntries(versionIni, list->keep);
    const ini::IniFile after(versionIni);
    EXPECT_EQ(after.ReadString("HTTPURL", "Url", ""), "https://mine/");
    EXPECT_EQ(after.ReadString("Version", "WebPath", ""), "Mine");
    EXPECT_EQ(after.ReadString("System", "IniFileVersion", ""), "2");
    EXPECT_EQ(after.ReadString("Version", "New", ""), "1");
}

} // namespace
} // namespace zor::app
