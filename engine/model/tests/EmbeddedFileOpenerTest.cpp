#include "support/FakeDesktop.h"
#include "support/ProcessStateScope.h"
#include "support/TempFolder.h"

#include "model/ole/EmbeddedFileOpener.h"

#include "ole/OleError.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>

using namespace zor;
using namespace zor::test;

namespace {

std::vector<std::uint8_t> ElfHeader(std::uint8_t type) {
    std::vector<std::uint8_t> header(64, 0);
    const std::uint8_t ident[] = {0x7F, 'E', 'L', 'F', 2, 1, 1};
    std::copy(std::begin(ident), std::end(ident), header.begin());
    header[16] = type;
    header[18] = 0x3E;
    return header;
}

} // namespace

// The desktop goes by name and by content, so a program under an innocent
// name is refused as well as a script under its own.
TEST(EmbeddedFileOpener, FilesTheDesktopWouldRunAreNeverOpened) {
    const struct {
        const char* name;
        std::vector<std::uint8_t> content;
        bool runs;
    } cases[] = {
        {"tool.sh", Bytes("echo hello\n"), true},
        {"notes.txt", Bytes("#!/bin/sh\necho hello\n"), true},
        {"clamp.py", Bytes("print('x')\n"), true},
        {"readme.txt", ElfHeader(2), true}, // a program
        {"readme", ElfHeader(3), true},     // a library, or a program built as one
        {"start.desktop", Bytes("[Desktop Entry]\nType=Application\nExec=xterm\n"), true},
        {"setup.exe", Bytes("MZ\x90"), true},
        {"installer.msi", Bytes("data"), true},
        {"tool.jar", Bytes("PK\x03\x04"), true},
        {"notes.txt", Bytes("valve V1 leaks\n"), false},
        {"sheet.pdf", Bytes("%PDF-1.4\n"), false},
        {"photo.png", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, false},
        {"embedded file", Bytes("some data"), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TEmbeddedFileOpener::RunsWhenOpened(c.name, c.content), c.runs) << c.name;
        if (!c.runs)
            continue;
        FakeDesktop desktop;
        TEmbeddedFileOpener opener;
        EXPECT_THROW(opener.Open(desktop, c.name, c.content), ole::OleError) << c.name;
        EXPECT_TRUE(desktop.launches.empty()) << c.name;
        EXPECT_TRUE(opener.Folders().empty()) << c.name;
    }
}

TEST(EmbeddedFileOpener, LongNamesAreShortenedKeepingTheirType) {
    std::string accented;
    for (int i = 0; i < 200; ++i)
        accented += "\xC3\xA9"; // é, two bytes
    const std::string longName = accented + ".pdf";
    const std::string shortened = TEmbeddedFileOpener::SafeFileName(longName);
    EXPECT_LE(shortened.size(), 255u);
    EXPECT_EQ(shortened.substr(shortened.size() - 4), ".pdf");
    EXPECT_EQ(shortened.size() % 2, 0u) << "no é cut in half";

    const std::string noType(300, 'a');
    EXPECT_EQ(TEmbeddedFileOpener::SafeFileName(noType), std::string(255, 'a'));
    EXPECT_EQ(TEmbeddedFileOpener::SafeFileName("a.pdf"), "a.pdf");
}

// Without the system's database of file types a program cannot be told from
// a document, so nothing is opened. Qt reads the database once per process,
// so the check runs in a fresh process of this program that never read it,
// and the environment it changes stays there.
TEST(EmbeddedFileOpener, WithoutTheFileTypeDatabaseNothingIsOpened) {
    const ValueScope<std::string> freshProcess(testing::GTEST_FLAG(death_test_style), "threadsafe");
    const auto openWithoutTypes = [] {
        bool refused = false;
        {
            const TempFolder empty("zor_ole_no_types");
            const EnvironmentScope dirs("XDG_DATA_DIRS", empty.Path().string());
            const EnvironmentScope home("XDG_DATA_HOME", empty.Path().string());
            FakeDesktop desktop;
            TEmbeddedFileOpener opener;
            std::string error = "opened without knowing its type";
            try {
                opener.Open(desktop, "tool.sh", Bytes("echo hello\n"));
            } catch (const ole::OleError& e) {
                error = e.what();
            }
            refused = error == "Cannot tell what kind of file \"tool.sh\" is, so it is not opened" &&
                      desktop.launches.empty() && opener.Folders().empty();
            std::cerr << error << (desktop.launches.empty() ? "" : "; launched")
                      << (opener.Folders().empty() ? "" : "; copied");
        }
        std::exit(refused ? 0 : 1);
    };
    EXPECT_EXIT(openWithoutTypes(), testing::ExitedWithCode(0), "Cannot tell what kind of file");
}
