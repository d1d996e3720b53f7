/*
 * Checks TLanguageFile against text built in memory and against files in a temporary language
 * folder. The checks cover the reading rules, how it behaves on damaged or huge input, and which
 * language names may open a file.
 */
#include "LanguageFolder.h"

#include "language/LanguageFile.h"
#include "language/LanguageKeys.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace zor::app {
namespace {

TEST(LanguageFileTest, ReadsAsTheSettingsFilesDo) {
    // Section and key names match in any case, and both CRLF and LF line ends are read. Only the
    // first of two equal keys counts, so Hello still gives the quoted value. A second [string]
    // header adds to the same section.
    const TLanguageFile file = TLanguageFile::FromText("\xEF\xBB\xBF; comment\r\n"
                                                       "[String]\r\n"
                                                       "  Hello = \"  quoted  \"  \r\n"
                                                       "Hello=second\r\n"
                                                       "Empty=\r\n"
                                                       "[string]\n"
                                                       "Other=later section of the same name\n");
    // The quotes are removed, but the spaces inside them are kept.
    EXPECT_EQ(file.Read("STRING", "hello", "x"), "  quoted  ");
    // An empty value is returned as "", not as the default.
    EXPECT_EQ(file.Read("String", "Empty", "x"), "");
    EXPECT_EQ(file.Read("String", "Missing", "kept"), "kept");
    EXPECT_EQ(file.Read("String", "Other", "x"), "later section of the same name");
    EXPECT_EQ(file.Read("Nowhere", "Hello", "kept"), "kept");
}

TEST(LanguageFileTest, DamagedTextTranslatesWhatItCan) {
    std::string text = "junk without equals\n[\n=no key\n[Form]\nA=";
    // The length argument is needed here, since the literal alone would stop at its NUL.
    text += std::string("va\0lue", 6);
    // A line without '=', a bare "[", a line with no key and an unclosed "[Form" header are all
    // skipped. C is still read under [Form].
    text += "\nB=" + std::string(3'000'000, 'x') + "\n[Form\nC=unclosed section\n";
    for (int i = 0; i < 100'000; ++i)
        text += "K" + std::to_string(i) + "=v" + std::to_string(i) + "\n";
    const auto start = std::chrono::steady_clock::now();
    const TLanguageFile file = TLanguageFile::FromText(text);
    // The bound is loose on purpose: it only catches a parse that hangs on 3,000,000 characters
    // and 100,000 keys.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20)) << "no hang";
    EXPECT_EQ(file.Read("Form", "A", "x"), "value") << "NUL bytes are dropped";
    EXPECT_EQ(file.Read("Form", "B", "x").size(), 3'000'000);
    EXPECT_EQ(file.Read("Form", "C", "x"), "unclosed section");
    EXPECT_EQ(file.Read("Form", "K99999", "x"), "v99999");
}

// The language name comes from Version.ini: only the ten names open a file.
TEST(LanguageFileTest, OnlyTheTenLanguageNamesOpenAFile) {
    const test::TempLanguageFolder folder;
    folder.Write("English", "[String]\nWord=english\n");
    folder.Write("x", "[String]\nWord=outside\n");
    std::filesystem::create_directory(folder.Folder() / "sub");
    folder.Write("sub/English", "[String]\nWord=outside\n");
    // The name matches in any case, as "eNGLISH" shows.
    EXPECT_EQ(TLanguageFile::Open("English").Read("String", "Word", "none"), "english");
    EXPECT_EQ(TLanguageFile::Open("eNGLISH").Read("String", "Word", "none"), "english");
    const std::string absolute = (folder.Folder() / "x").string();
    // "x.ini" and "sub/English.ini" do exist, so the test shows these names are turned away by
    // what they are, not because a file is missing.
    for (const char* name :
         {"", "x", "../x", "sub/English", "English.ini", " English", "Klingon", absolute.c_str()}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(TLanguageFile::Open(QString::fromUtf8(name)).IsEmpty());
        EXPECT_TRUE(LanguageFilePath(QString::fromUtf8(name)).empty());
    }
    // Russian is one of the ten, but no file was written for it.
    EXPECT_TRUE(TLanguageFile::Open("Russian").IsEmpty()) << "a missing file answers every default";
}

} // namespace
} // namespace zor::app
