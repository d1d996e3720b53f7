/*
 * Drives IniFile through its public calls against real files in a per-process temporary folder.
 * Each test checks the exact bytes on disk as well as the values read back. The cases cover how
 * values and integers are read, where a write puts its line and how it formats it, which texts a
 * write refuses, and writes the disk refuses. They also cover damaged files, CR-only and UTF-16
 * files, links and leftover temporary files beside the file, and two processes writing one file at
 * once. Put writes and Contents reads in binary mode, so every CR and LF compared is the one in
 * the file.
 */
#include "ini/IniFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zor::ini {
namespace {

namespace fs = std::filesystem;

class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder name carries the process number, so test processes running side by side never
        // share files. A folder that an earlier killed run left behind is removed first.
        dir_ = fs::temp_directory_path() / ("zor_ini_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // One test leaves the folder without write permission; restoring it first lets remove_all
        // delete the files inside.
        fs::permissions(dir_, fs::perms::owner_all);
        fs::remove_all(dir_);
    }

    fs::path Put(const std::string& text, const std::string& name = "Version.ini") const {
        std::ofstream(dir_ / name, std::ios::binary) << text;
        return dir_ / name;
    }
    static std::string Contents(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path dir_;
};

TEST_F(IniFileTest, ReadsValuesAsTheProfileFunctionsDo) {
    const std::string text = "\xEF\xBB\xBF; settings\r\n"
                             "[Version]\r\n"
                             "Url=http://host/a,b;c=d\r\n"
                             "  Quoted =  \"  padded  \"  \r\n"
                             "Single='x'\r\n"
                             "Unmatched=\"x'\r\n"
                             ";Commented=1\r\n"
                             "Empty=\r\n"
                             "twice=first\r\n"
                             "Twice=second\r\n"
                             "\r\n"
                             "[other]\n"
                             "Url=lf only\n"
                             "[VERSION]\n"
                             "Late=in the second section of the name\n"
                             "Last=no line end";
    const IniFile ini(Put(text));
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } const cases[] = {
        {"Version", "Url", "http://host/a,b;c=d"},
        {"version", "QUOTED", "  padded  "},
        {"Version", "Single", "x"},
        {"Version", "Unmatched", "\"x'"},
        {"Version", "Commented", "default"},
        {"Version", ";Commented", "default"},
        {"Version", "Empty", ""},
        {"Version", "TWICE", "first"},
        {" Other ", "url", "lf only"},
        {"Version", "Late", "default"},
        {"Missing", "Url", "default"},
        {"Version", "Missing", "default"},
        {"Version", "", "default"},
    };
    // "Late" sits in a second [VERSION] section and reads as the default, because only the first
    // section of a name is searched. "\"x'" keeps its mismatched quotes, ";Commented" is a comment
    // line and not a key, an empty value reads as "" rather than the default, and of twice and
    // Twice the first line wins.
    for (const Case& c : cases)
        EXPECT_EQ(ini.ReadString(c.section, c.key, "default"), c.expected) << c.section << " / " << c.key;
    // A file that does not exist reads as empty, so every key gives its default.
    EXPECT_EQ(IniFile(dir_ / "none.ini").ReadString("Version", "Url", "default"), "default");
}

TEST_F(IniFileTest, IntegersAndBooleansAsTheClassLibraryReadsThem) {
    struct Case {
        const char* stored;
        std::int32_t expected; // with the default 7
    } const cases[] = {
        {"12", 12},
        {" -5 ", -5},
        {"+3", 3},
        {"$1F", 31},
        {"0x10", 16},
        {"0XfF", 255},
        {"-$10", -16},
        {"$FFFFFFFF", -1},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", 7},
        {"$100000000", 7},
        {"1.5", 7},
        {"12abc", 7},
        {"", 7},
        {"--1", 7},
        {"0x", 7},
        {"$-1", 7},
        {"true", 7},
    };
    for (const Case& c : cases) {
        IniFile ini(Put(std::string("[S]\r\nK=") + c.stored + "\r\n"));
        // "$FFFFFFFF" reads as -1 because hexadecimal is taken as 32 bits. Decimal "2147483648" is
        // out of range and gives the default 7, as do trailing text, a fraction, a doubled sign
        // and a sign after the '$'.
        EXPECT_EQ(ini.ReadInteger("S", "K", 7), c.expected) << c.stored;
    }
    IniFile ini(Put("[S]\r\nYes=2\r\nNo=0\r\nJunk=yes\r\n"));
    EXPECT_TRUE(ini.ReadBool("S", "Yes", false));
    EXPECT_FALSE(ini.ReadBool("S", "No", true));
    // "yes" is not an integer, so ReadBool returns whatever default it was given: true here and
    // false on the next line.
    EXPECT_TRUE(ini.ReadBool("S", "Junk", true));
    EXPECT_FALSE(ini.ReadBool("S", "Junk", false));
    ini.WriteBool("S", "Flag", true);
    ini.WriteInteger("S", "Count", -42);
    // New keys go after the last key of [S] on CR LF lines, and true is stored as 1.
    EXPECT_EQ(Contents(ini.FileName()), "[S]\r\nYes=2\r\nNo=0\r\nJunk=yes\r\nFlag=1\r\nCount=-42\r\n");
}

TEST_F(IniFileTest, WritesChangeOnlyTheirOwnLine) {
    const std::string before = "\xEF\xBB\xBF; kept  as is \r\n"
                               "[Version]\r\n"
                               "AutoSave = 0 ; not a comment\r\n"
                               "\tUseArea=1\n"
                               "\r\n"
                               "[HTTPURL]\n"
                               "Url=\"http://x\"\n"
                               "\n"
                               "[Tail]\r\n"
                               "End=1";
    IniFile ini(Put(before));
    // A second object on the same path shows that nothing read is kept between calls.
    const IniFile other(ini.FileName());

    ini.WriteString("version", "autosave", "1");
    ini.WriteInteger("VERSION", "StartNum", 1);
    ini.WriteString("HttpUrl", "UseProxy", "0");
    ini.WriteString("Tail", "More", "x");
    ini.WriteString("New", "Key", "v");
    const std::string after = "\xEF\xBB\xBF; kept  as is \r\n"
                              "[Version]\r\n"
                              "AutoSave=1\r\n"
                              "\tUseArea=1\n"
                              "StartNum=1\r\n"
                              "\r\n"
                              "[HTTPURL]\n"
                              "Url=\"http://x\"\n"
                              "UseProxy=0\r\n"
                              "\n"
                              "[Tail]\r\n"
                              "End=1\r\n"
                              "More=x\r\n"
                              "\r\n"
                              "[New]\r\n"
                              "Key=v\r\n";
    // AutoSave's line becomes "AutoSave=1" with its own CR LF, losing the blanks and the "; not a
    // comment" that were part of its value. StartNum goes after "\tUseArea=1\n" and before the
    // blank line, on a CR LF line while its neighbours keep LF. "End=1", which had no line end,
    // gets one before More, and [New] follows a blank line.
    EXPECT_EQ(Contents(ini.FileName()), after);
    EXPECT_EQ(other.ReadInteger("Version", "AutoSave", 0), 1) << "another object sees the write at once";
    EXPECT_EQ(other.ReadString("HTTPURL", "Url", ""), "http://x");

    IniFile fresh(dir_ / "sub.ini");
    fresh.WriteString("CAD", "ShowGrid", "0");
    // The file did not exist, so it now holds only the section and its key, with no blank line
    // before them.
    EXPECT_EQ(Contents(fresh.FileName()), "[CAD]\r\nShowGrid=0\r\n") << "the first write creates the file";
}

TEST_F(IniFileTest, EveryValueReadsBackAsWritten) {
    IniFile ini(dir_ / "values.ini");
    for (const std::string value :
         {"", " lead", "\"quoted\"", "'single'", "a=b;c,d", "\"", "日本語 \xff\xfe", "trail "}) {
        ini.WriteString("S", "K", value);
        // Values with outer blanks or quotes survive the round trip because SetKey quotes them,
        // and raw non-UTF-8 bytes in a value come back unchanged.
        EXPECT_EQ(ini.ReadString("S", "K", "default"), value);
    }
    // Each write replaced the one K line, so only the last value remains, quoted because of its
    // trailing blank.
    EXPECT_EQ(Contents(ini.FileName()), "[S]\r\nK=\"trail \"\r\n") << "quoted only where reading would change it";
}

TEST_F(IniFileTest, TextThatWouldBreakTheFileIsRefused) {
    IniFile ini(Put("[S]\r\nK=1\r\n"));
    struct Case {
        std::string section, key, value;
    } const cases[] = {
        {"S", "K", "two\r\nlines"},
        {"S", "K", std::string("nul\0byte", 8)},
        {"S", "K=", "1"},
        {"S]", "K", "1"},
        {"", "K", "1"},
        {"S", " ", "1"},
        {"S", "[K", "1"},
        {"S", ";K", "1"},
        {"S\n[T", "K", "1"},
    };
    // Each case would add a line, store a key that reads back differently, or start another
    // section. IniError is raised before anything reaches the file, as the check after the loop
    // shows.
    for (const Case& c : cases)
        EXPECT_THROW(ini.WriteString(c.section, c.key, c.value), IniError) << c.section << "/" << c.key;
    EXPECT_EQ(Contents(ini.FileName()), "[S]\r\nK=1\r\n");
}

TEST_F(IniFileTest, AWriteTheDiskRefusesRaisesAndKeepsTheFile) {
    const fs::path file = Put("[S]\r\nK=1\r\n");
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    // The probe tells whether this process is really refused; running as root it is not, and then
    // only the /proc path is tried.
    const bool refused = !std::ofstream(dir_ / "probe");
    // Root writes into any folder; a folder of the process file system refuses everyone.
    for (const fs::path& place : {file, fs::path("/proc/self/Version.ini")}) {
        if (place == file && !refused)
            continue;
        IniFile ini(place);
        EXPECT_THROW(ini.WriteString("S", "K", "2"), IniError) << place;
    }
    EXPECT_EQ(Contents(file), "[S]\r\nK=1\r\n");
    // A refused write leaves no temporary file with this process's number behind.
    EXPECT_FALSE(fs::exists(dir_ / ("Version.ini.tmp" + std::to_string(::getpid()))));
}

TEST_F(IniFileTest, DamagedFilesGiveValuesOrDefaults) {
    std::string junk(3 << 20, '\0');
    for (std::size_t i = 0; i < junk.size(); ++i)
        junk[i] = static_cast<char>((i * 7919u) >> 3);
    const std::string cases[] = {
        std::string("[S]\0K=1\r\n", 9),
        std::string("[S]\r\nK=a\0b\r\n", 12),
        "[S] K=1 no line ends at all",
        "[S\r\nK=\xC3\x28\xFF\r\n",
        junk,
        junk + "\n[S]\nK=found\n",
        "\xEF\xBB\xBF",
        "[",
        "=\n[]\n=\n",
    };
    for (const std::string& text : cases) {
        IniFile ini(Put(text));
        (void)ini.ReadString("S", "K", "d");
        (void)ini.ReadInteger("S", "K", 3);
        ini.WriteString("S", "New", "v");
        EXPECT_EQ(ini.ReadString("S", "New", "d"), "v");
        // Each write in these files only adds text after the original bytes, so the old file must
        // remain a prefix of the new one.
        EXPECT_EQ(Contents(ini.FileName()).substr(0, text.size()), text) << "the file's bytes are kept";
    }
    // Even after megabytes of junk, a section that follows is still found.
    EXPECT_EQ(IniFile(Put(junk + "\n[S]\nK=found\n")).ReadString("S", "K", "d"), "found");
    // A NUL inside a value is kept in what ReadString returns.
    EXPECT_EQ(IniFile(Put(std::string("[S]\r\nK=a\0b\r\n", 12))).ReadString("S", "K", "d"), std::string("a\0b", 3));
    EXPECT_EQ(IniFile(Put("[S\r\nK=\xC3\x28\xFF\r\n")).ReadString("S", "K", "d"), "\xC3\x28\xFF");
    // Reading a path that is a folder gives the default instead of failing.
    EXPECT_EQ(IniFile(dir_).ReadString("S", "K", "d"), "d") << "a folder is no file";
}

// A lone CR at the end of the file ends its last line, for writing as for reading.
TEST_F(IniFileTest, ALastLineEndingInALoneCrKeepsItsMeaning) {
    // The key's section ends the file in the first case, a new section is added after it in the
    // second, and in the third a header "[s" itself ends in the lone CR. In each case the CR gains
    // only an LF, so no extra empty line appears where the line had already ended; the second case
    // still gets the usual blank line before its new section.
    const struct {
        const char* text;
        const char* section; // where B=2 is written, and where A=1 is read when the text has it
        const char* after;
    } cases[] = {
        {"[S]\r\nA=1\r", "S", "[S]\r\nA=1\r\nB=2\r\n"},
        {"[T]\r\nA=1\r", "T2", "[T]\r\nA=1\r\n\r\n[T2]\r\nB=2\r\n"},
        {"x\n[s\r", "S", "x\n[s\r\nB=2\r\n"},
    };
    for (const auto& c : cases) {
        IniFile ini(Put(c.text));
        ini.WriteInteger(c.section, "B", 2);
        EXPECT_EQ(Contents(ini.FileName()), c.after) << c.text;
        EXPECT_EQ(ini.ReadString(c.section, "B", ""), "2") << c.text;
        if (std::string_view(c.text).find("A=") != std::string_view::npos) {
            // The text's first section is [T] or [S], chosen from its second character.
            EXPECT_EQ(ini.ReadString(c.text[1] == 'T' ? "T" : "S", "A", ""), "1") << c.text;
        }
    }
}

// Settings files kept with lone CR line ends or as UTF-16 with a byte-order
// mark read as the lines they hold, and a write keeps the file's own form.
TEST_F(IniFileTest, CrOnlyAndUtf16FilesAreReadAndKeepTheirForm) {
    // UTF-16 bytes of ASCII and one "ä", in either byte order, after the mark.
    const auto utf16 = [](std::string_view text, bool bigEndian) {
        // The mark comes first. Each ASCII byte then widens to one code unit, while the two-byte
        // UTF-8 sequence of the ä becomes a single unit.
        std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        for (std::size_t i = 0; i < text.size(); ++i) {
            char16_t u = static_cast<unsigned char>(text[i]);
            if (text.substr(i).starts_with("\xC3\xA4")) {
                u = 0xE4;
                ++i;
            }
            const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
            out += bigEndian ? high : low;
            out += bigEndian ? low : high;
        }
        return out;
    };
    const struct {
        const char* name;
        std::string before;
        std::string after; // B=2 added to S, A=3 set, C=4 in a new section T
    } cases[] = {
        {"CR only", "[S]\rA=1\rZ=\xC3\xA4\r", "[S]\rA=3\rZ=\xC3\xA4\rB=2\r\r[T]\rC=4\r"},
        {"UTF-16 LE, CR LF", utf16("[S]\r\nA=1\r\nZ=\xC3\xA4\r\n", false),
         utf16("[S]\r\nA=3\r\nZ=\xC3\xA4\r\nB=2\r\n\r\n[T]\r\nC=4\r\n", false)},
        {"UTF-16 BE, CR only", utf16("[S]\rA=1\rZ=\xC3\xA4\r", true),
         utf16("[S]\rA=3\rZ=\xC3\xA4\rB=2\r\r[T]\rC=4\r", true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IniFile ini(Put(c.before));
        EXPECT_EQ(ini.ReadInteger("S", "A", 0), 1);
        EXPECT_EQ(ini.ReadString("S", "Z", ""), "\xC3\xA4");
        ini.WriteInteger("S", "B", 2);
        ini.WriteInteger("S", "A", 3);
        ini.WriteInteger("T", "C", 4);
        // Each file comes back in the form it started in: CR-only stays CR-only even for the lines
        // the writes added, and UTF-16 stays UTF-16 in its own byte order.
        EXPECT_EQ(Contents(ini.FileName()), c.after);
        EXPECT_EQ(ini.ReadInteger("S", "B", 0), 2);
        EXPECT_EQ(ini.ReadInteger("T", "C", 0), 4);
    }
}

// Links planted beside a settings file: the write never follows one, and a
// link at the file's own name is replaced by the file.
TEST_F(IniFileTest, LinksPlantedBesideTheFileAreNeverFollowed) {
    const fs::path home = dir_ / "home";
    const fs::path outside = dir_ / "outside";
    fs::create_directories(home);
    fs::create_directories(outside);
    const fs::path file = home / "Version.ini";
    const fs::path temp = home / ("Version.ini.tmp" + std::to_string(::getpid()));
    const struct {
        const char* name;
        fs::path link;
        const char* linkTo; // in outside; it exists when it has text
        const char* text;
    } cases[] = {
        {"temporary name to a new file", temp, "new", nullptr},
        {"temporary name to a file", temp, "kept", "[S]\r\nK=outside\r\n"},
        {"the file's name to a file", file, "settings.ini", "[S]\r\nK=outside\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without the file, which lets the third case put a link at the file's
        // name.
        fs::remove(file);
        if (c.text)
            Put(c.text, "outside/" + std::string(c.linkTo));
        // A link at the temporary name is what ReplaceFile's exclusive create meets; a link at the
        // file's name is what its final rename replaces.
        fs::create_symlink(outside / c.linkTo, c.link);
        IniFile ini(file);
        ini.WriteString("S", "N", "2");
        EXPECT_EQ(ini.ReadString("S", "N", ""), "2");
        EXPECT_FALSE(fs::is_symlink(fs::symlink_status(file)));
        EXPECT_FALSE(fs::exists(fs::symlink_status(temp)));
        if (c.text) {
            // The target outside the folder keeps its bytes, or is never created, so no write went
            // through a link.
            EXPECT_EQ(Contents(outside / c.linkTo), c.text);
        } else {
            EXPECT_FALSE(fs::exists(outside / c.linkTo));
        }
    }
}

// What a killed writer leaves goes at the file's next write; another file's,
// another name's and a live process's stay.
TEST_F(IniFileTest, AWriteRemovesTheTemporaryFilesKilledWritersLeft) {
    // The child exits at once and is reaped, so its number belongs to no live process, while
    // getppid below names one that is alive.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const std::string dead = std::to_string(child);
    const struct {
        std::string name;
        bool stays;
    } cases[] = {
        {"Version.ini.tmp" + dead, false},
        {"Version.ini.tmp" + std::to_string(::getppid()), true},
        {"CAD.ini.tmp" + dead, true},
        {"Version.ini.tmp" + dead + ".x", true},
        {"Version.ini.tmp", true},
        {"Version.ini.tmp-" + dead, true},
    };
    // Only the exact name "Version.ini.tmp" followed by the dead number must go. A live process's
    // file, another file's, a suffix after the number, no number at all and a dash before the
    // number all stay.
    for (const auto& c : cases)
        Put("left", c.name);
    IniFile ini(Put("[S]\r\n"));
    ini.WriteString("S", "K", "1");
    for (const auto& c : cases)
        EXPECT_EQ(fs::exists(dir_ / c.name), c.stays) << c.name;
    EXPECT_EQ(ini.ReadString("S", "K", ""), "1");
}

// The two programs write the same files at the same time.
TEST_F(IniFileTest, TwoProcessesWritingTheirOwnKeysLoseNothing) {
    const fs::path file = dir_ / "shared.ini";
    constexpr int kKeys = 1000;
    pid_t children[2];
    for (int p = 0; p < 2; ++p) {
        children[p] = ::fork();
        ASSERT_GE(children[p], 0);
        // Each child writes 1000 keys of its own section, each one a separate read-modify-write of
        // the shared file, so any key lost to the other child's rename shows up below.
        if (children[p] == 0) {
            int status = 0;
            try {
                IniFile ini(file);
                for (int k = 0; k < kKeys; ++k)
                    ini.WriteInteger(p == 0 ? "Draw" : "Symbol", "Key" + std::to_string(k), k);
            } catch (...) {
                // Any exception becomes exit status 1, which the parent checks. _exit ends the
                // child without running the exit handlers and static destructors it inherited from
                // the test process.
                status = 1;
            }
            ::_exit(status);
        }
    }
    for (const pid_t child : children) {
        int status = -1;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const IniFile ini(file);
    int missing = 0;
    for (const char* section : {"Draw", "Symbol"})
        for (int k = 0; k < kKeys; ++k)
            missing += ini.ReadInteger(section, "Key" + std::to_string(k), -1) != k;
    // All 2000 keys must read back; a missing key reads as -1 and is counted.
    EXPECT_EQ(missing, 0);
}

} // namespace
} // namespace zor::ini
