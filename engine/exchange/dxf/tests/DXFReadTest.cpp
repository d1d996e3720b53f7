/*
 * Tests the line-based DXF reader TDXFRead, the pair container TGroupTable and the real parser
 * ParseDXFReal. Each reader test writes a small file into a temporary folder and constructs a
 * reader on it. Construction already places the reader on the first pair of the first section, so
 * the section kind and current value are checked right away. ReadGroup moves to further pairs,
 * ReadRecord and NextRecord gather records into a TGroupTable, and ReadSection moves between
 * sections. The cases cover value typing by group code, code-line forms, code pages, line ends
 * across buffer bounds, truncated and damaged files, and independence from the process locale.
 */
#include "DXFTestFiles.h"
#include "GermanLocale.h"

#include "exchange/dxf/DXFError.h"
#include "exchange/dxf/DXFNumbers.h"
#include "exchange/dxf/DXFRead.h"
#include "exchange/dxf/GroupTable.h"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <locale>
#include <random>
#include <ostream>
#include <string>
#include <vector>

using namespace zor;
using zor::test::DXFLines;
using zor::test::GermanLocale;
using zor::test::TempFolder;

namespace {

// A file whose entities section starts with the one pair given.
std::string OnePair(const std::string& code, const std::string& value) {
    // The entities section holds only this pair before ENDSEC and EOF, so after construction it is
    // the reader's current pair.
    return "0\nSECTION\n2\nENTITIES\n" + code + "\n" + value + "\n0\nENDSEC\n0\nEOF\n";
}

// One DXFValueTyping case: the group code, the value line as written in the file, and the string
// the reader must store for it.
struct TValueCase {
    const char* name;
    std::string code;
    std::string line;
    std::string stored;
};

// Found by argument-dependent lookup because it shares TValueCase's namespace, so gtest prints a
// failing parameter by its name alone.
void PrintTo(const TValueCase& value, std::ostream* out) {
    *out << value.name;
}

class DXFValueTyping : public ::testing::TestWithParam<TValueCase> {};

TEST_P(DXFValueTyping, StoresTheValueAsItsCodeRangeSays) {
    TempFolder folder;
    TDXFRead reader(folder.Write("pair.dxf", OnePair(GetParam().code, GetParam().line)));
    EXPECT_EQ(reader.GetSectionKind(), TDXFRead::skEntities);
    EXPECT_EQ(reader.GetGroupCode(), std::stoi(GetParam().code));
    EXPECT_EQ(reader.GetValue(), GetParam().stored);
}

// In these cases codes 10 to 40 and 1010 hold reals, stored in shortest form, with a comma taken
// as the decimal point and 0 stored for text that is no finite number or that has trailing
// characters. 62, 70 and 1071 hold integers, stored as 0 when not whole or out of range. 1 and 999
// hold trimmed text, and 100 and 90 are kept as written. In text, a \U+ escape of four hex digits
// becomes UTF-8 and two surrogate escapes join into one character. A malformed escape stays
// literal, and a line that is not valid UTF-8 is re-encoded.
INSTANTIATE_TEST_SUITE_P(
    Ranges, DXFValueTyping,
    ::testing::Values(
        TValueCase{"RealWithCommaBetweenBlanks", "10", "  1,5 ", "1,5"},
        TValueCase{"RealWholeNumber", "10", "12", "12"}, TValueCase{"RealWithTrailingZeros", "40", "12.500", "12.5"},
        TValueCase{"RealExponent", "1010", "1.5E+02", "150"}, TValueCase{"RealNotANumber", "10", "abc", "0"},
        TValueCase{"RealNotFinite", "20", "inf", "0"}, TValueCase{"RealWithTrailingText", "30", "1.5mm", "0"},
        TValueCase{"IntegerBetweenBlanks", "70", "    12", "12"}, TValueCase{"IntegerWithSign", "62", "-3", "-3"},
        TValueCase{"IntegerNotWhole", "62", "3.5", "0"}, TValueCase{"IntegerOutOfRange", "1071", "99999999999", "0"},
        TValueCase{"TextTrimmed", "1", "  AC1009 \t", "AC1009"}, TValueCase{"CommentTrimmed", "999", " note ", "note"},
        TValueCase{"SubclassUntouched", "100", "  AcDbEntity ", "  AcDbEntity "},
        TValueCase{"OtherCodeUntouched", "90", " 4", " 4"},
        TValueCase{"UnicodeEscape", "1", "A\\U+4E2D\\U+6587B",
                   "A\xE4\xB8\xAD\xE6\x96\x87"
                   "B"},
        TValueCase{"SurrogatePairEscape", "1", "\\U+D83D\\U+DE00", "\xF0\x9F\x98\x80"},
        TValueCase{"NotAnEscape", "1", "\\U+12G4", "\\U+12G4"}, TValueCase{"UTF8Kept", "1", "\xC3\xA4", "\xC3\xA4"},
        TValueCase{"NotUTF8ReadAsCP1252", "1", "\xE4\x80", "\xC3\xA4\xE2\x82\xAC"}),
    [](const ::testing::TestParamInfo<TValueCase>& param) { return param.param.name; });

// Code lines as writers pad them, at the bounds of the plain form and
// beyond it, and lines that are no code.
TEST(DXFRead, CodeLinesOfEveryForm) {
    // These are accepted: leading zeros, a plus or minus sign, blanks and tabs around the number,
    // blank lines before it, and values up to the int32 maximum 2147483647. A blank ends the
    // number, so "1 0" reads as 1 and " 10 x" as 10.
    const struct {
        std::string line;
        std::int32_t code;
    } codes[] = {{"10", 10},          {"  0", 0},   {" 330", 330},  {"00010", 10},       {"999999999", 999999999},
                 {"1000000000", 1000000000},        {"  2147483647", 2147483647},        {"+5", 5},
                 {"-1", -1},          {"\t10\t", 10}, {"1 0", 1},     {" 10 x", 10},       {"\n  \n10", 10}};
    TempFolder folder;
    for (const auto& [line, code] : codes) {
        TDXFRead reader(folder.Write("code.dxf", OnePair(line, "x")));
        EXPECT_EQ(reader.GetGroupCode(), code) << line;
    }
    // These are refused with TDXFError at construction: 2147483648 overflows int32, and the others
    // have letters glued to the digits, a decimal point or doubled signs.
    for (const std::string line : {"2147483648", "99999999999", "10x", "1.0", "x10", "--1", "-+1"})
        EXPECT_THROW(TDXFRead(folder.Write("code.dxf", OnePair(line, "x"))), TDXFError) << line;
}

// A $DWGCODEPAGE value read in the header sets the code page for the texts that follow, so the
// later $TEXT value arrives as UTF-8.
TEST(DXFRead, CodePageOfTheHeaderConvertsLaterTexts) {
    TempFolder folder;
    // "中文" in GBK.
    const std::string file = DXFLines({"0", "SECTION", "2", "HEADER", "9", "$DWGCODEPAGE", "3", "ANSI_936", "9",
                                       "$TEXT", "1", "\xD6\xD0\xCE\xC4", "0", "ENDSEC", "0", "EOF"});
    TDXFRead reader(folder.Write("gbk.dxf", file));
    TGroupTable record;
    std::vector<std::string> texts;
    // Each code-9 variable starts one record; ValueOf gives an empty string for an absent code, so
    // each concatenation holds just the one value its record has.
    while (reader.NextRecord(9, record))
        texts.push_back(record.ValueOf(3) + record.ValueOf(1));
    EXPECT_EQ(texts, (std::vector<std::string>{"ANSI_936", "\xE4\xB8\xAD\xE6\x96\x87"}));
}

TEST(DXFRead, LineEndsOfEveryKindAndAByteOrderMark) {
    TempFolder folder;
    // The byte order mark is skipped, and LF, CR LF and bare CR end lines even when mixed. The
    // last line has no line end at all and is still read as EOF.
    TDXFRead reader(folder.Write("ends.dxf", "\xEF\xBB\xBF"
                                             "0\r\nSECTION\r2\nENTITIES\r\n1\nA\r\n0\nEOF"));
    EXPECT_EQ(reader.GetSectionKind(), TDXFRead::skEntities);
    EXPECT_EQ(reader.GetValue(), "A");
    EXPECT_TRUE(reader.ReadGroup());
    EXPECT_EQ(reader.GetValue(), "EOF");
}

// Lines are cut eight bytes at a time inside the read buffer and one by one
// where they reach past it: every length and every line end, at every offset
// of a file several buffers long, read as written; and a CR LF split by the
// buffer's end (of three leads one puts a CR last in the first buffer).
TEST(DXFRead, LinesOfEveryLengthAndEndAcrossTheBuffer) {
    static constexpr const char* kEnds[] = {"\n", "\r\n", "\r"};
    std::string file = "0\nSECTION\n2\nENTITIES\n";
    std::vector<std::string> values;
    for (int i = 0; file.size() < 1'200'000; ++i) {
        // Pair i has i%3 blanks before code 100, then kEnds[i%3], then a value of i*7%150 copies
        // of letter 'a'+i%26, then kEnds[i/3%3]. For example, i=4 gives one blank, CR LF, 28 'e'
        // and CR LF.
        values.push_back(std::string(static_cast<std::size_t>(i * 7 % 150), static_cast<char>('a' + i % 26)));
        file += std::string(static_cast<std::size_t>(i % 3), ' ') + "100" + kEnds[i % 3] + values.back() +
                kEnds[i / 3 % 3];
    }
    std::vector<std::string> files = {file + "0\nEOF\n"};
    std::vector<std::vector<std::string>> expected = {values};
    for (std::size_t lead = 0; lead < 3; ++lead) {
        // A first value of lead x characters shifts the repeated 6-byte pairs "1\r\nA\r\n" by 0, 1
        // or 2 bytes, so the three files place a different byte of the pair at the buffer's end.
        std::string split = "0\nSECTION\n2\nENTITIES\n100\n" + std::string(lead, 'x') + "\n";
        while (split.size() < 400'000)
            split += "1\r\nA\r\n";
        files.push_back(split + "0\nEOF\n");
        expected.push_back({std::string(lead, 'x')});
        // The tail from the first "1\r\n" is a whole number of 6-byte pairs, so dividing by 6
        // counts the A values. One more slot covers the lead value already stored, and resize
        // fills the new slots with "A".
        expected.back().resize((split.size() - split.find("1\r\n")) / 6 + 1, "A");
    }
    TempFolder folder;
    for (std::size_t f = 0; f < files.size(); ++f) {
        TDXFRead reader(folder.Write("lines.dxf", files[f]));
        for (std::size_t i = 0; i < expected[f].size(); ++i) {
            ASSERT_EQ(reader.GetValue(), expected[f][i]) << "file " << f << ", pair " << i;
            reader.ReadGroup();
        }
        // After the last expected pair the reader must sit on EOF, and ReadToEndMarker must report
        // the end marker as found.
        EXPECT_TRUE(reader.IsValue("EOF")) << "file " << f;
        EXPECT_TRUE(reader.ReadToEndMarker()) << "file " << f;
    }
}

TEST(DXFRead, DeliversTheLastPairAndThenReportsTheEnd) {
    TempFolder folder;
    // The file stops after the last value, with neither a line end nor ENDSEC and EOF.
    TDXFRead reader(folder.Write("last.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nlast"));
    EXPECT_EQ(reader.GetValue(), "LINE");
    ASSERT_TRUE(reader.ReadGroup());
    EXPECT_EQ(reader.GetGroupCode(), 8);
    EXPECT_EQ(reader.GetValue(), "last");
    // Past the end, ReadGroup keeps returning false and leaves the last pair current instead of
    // clearing it.
    EXPECT_FALSE(reader.ReadGroup());
    EXPECT_FALSE(reader.ReadGroup());
    EXPECT_EQ(reader.GetValue(), "last");
}

TEST(DXFRead, RecordsEndAtTheNextRecordAndAtTheEnd) {
    TempFolder folder;
    const std::string file = DXFLines(
        {"0", "SECTION", "2", "HEADER",   "9", "$ACADVER", "1",  "AC1009", "9", "$ANGDIR", "70", "1", "0", "ENDSEC",
         "0", "SECTION", "2", "ENTITIES", "0", "LINE",     "10", "1",      "0", "CIRCLE",  "40", "2"});
    TDXFRead reader(folder.Write("records.dxf", file));
    TGroupTable record;
    // ReadRecord returns the code of the pair the record starts on. $ACADVER and its value make
    // two pairs, hence Count 2.
    EXPECT_EQ(reader.ReadRecord(9, record), 9);
    EXPECT_EQ(record.Count(), 2);
    EXPECT_EQ(record.ValueOf(1), "AC1009");
    EXPECT_EQ(reader.ReadRecord(9, record), 9);
    EXPECT_EQ(record.ValueOf(70), "1");
    // The header's records end at ENDSEC, which stays current.
    EXPECT_EQ(reader.ReadRecord(9, record), 0);
    EXPECT_EQ(record.ValueOf(70), "1");
    EXPECT_TRUE(reader.IsValue("ENDSEC"));

    reader.ReadSection();
    ASSERT_EQ(reader.GetSectionKind(), TDXFRead::skEntities);
    // Entity records start at code 0, so the return value is 0 here too, but the record is filled
    // with LINE and its pair, and CIRCLE becomes current.
    EXPECT_EQ(reader.ReadRecord(0, record), 0);
    EXPECT_EQ(record.ValueOf(0), "LINE");
    EXPECT_TRUE(reader.IsValue("CIRCLE"));
    EXPECT_FALSE(reader.AtEnd());
    // The file ends inside the last record: it is still handed out once.
    ASSERT_TRUE(reader.NextRecord(0, record));
    EXPECT_EQ(record.ValueOf(40), "2");
    // AtEnd turns true only after the last record has been handed out. After that NextRecord
    // refuses, and ReadSection finds no further section.
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_FALSE(reader.NextRecord(0, record));
    reader.ReadSection();
    EXPECT_EQ(reader.GetSectionKind(), TDXFRead::skNone);
}

TEST(DXFRead, SectionsByNameAndRestart) {
    TempFolder folder;
    const std::string file = DXFLines({"999", "comment", "0", "SECTION", "2", "TABLES",  "0", "ENDSEC", "0", "SECTION",
                                       "2",   "OBJECTS", "0", "ENDSEC",  "0", "SECTION", "2", "BLOCKS", "0", "ENDSEC"});
    TDXFRead reader(folder.Write("sections.dxf", file));
    // The 999 comment before the first section is skipped, so construction lands on TABLES.
    EXPECT_EQ(reader.GetSectionKind(), TDXFRead::skTables);
    reader.ReadSection();
    // OBJECTS gets skNone, and so does the position after the last section, for this file has no
    // EOF.
    EXPECT_EQ(reader.GetSectionKind(), TDXFRead::skNone);
    reader.ReadSection();
    EXPECT_EQ(reader.GetSectionKind(), TDXFRead::skBlocks);
    reader.ReadSection();
    EXPECT_EQ(reader.GetSectionKind(), TDXFRead::skNone);
    std::vector<std::int64_t> progress;
    // OnProgress receives the file size and the read position.
    reader.OnProgress = [&](std::int64_t size, std::int64_t position) {
        EXPECT_EQ(size, static_cast<std::int64_t>(file.size()));
        progress.push_back(position);
    };
    // Restart reads again from the start, so the first progress report is position 0 and later
    // reports never go back.
    reader.Restart();
    EXPECT_EQ(reader.GetSectionKind(), TDXFRead::skTables);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), 0);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
}

// Every loop of the reader stops when the file ends early; the ctest timeout
// of these tests catches one that spins. Wherever the cut falls (in the header,
// in a record, in a value, between sections, after the last ENDSEC) the end
// marker is missing, which is what the import refuses the file by.
TEST(DXFRead, TruncatedFilesEnd) {
    TempFolder folder;
    const std::string whole =
        DXFLines({"0", "SECTION",  "2", "HEADER", "9",  "$ACADVER", "1", "AC1009", "0", "ENDSEC", "0", "SECTION",
                  "2", "ENTITIES", "0", "LINE",   "10", "1.5",      "0", "ENDSEC", "0", "EOF"});
    // Every prefix of the file, from empty to one byte short, is read with the same nested loops
    // over sections and records.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        TDXFRead reader(folder.Write("cut.dxf", whole.substr(0, size)));
        TGroupTable record;
        int sections = 0;
        // The limit of 10 stops the test if ReadSection kept reporting sections on a cut file. The
        // file holds only two, which the check below enforces.
        while (reader.GetSectionKind() != TDXFRead::skNone && sections < 10) {
            while (!reader.IsValue("ENDSEC") && reader.NextRecord(0, record)) {
            }
            reader.ReadSection();
            ++sections;
        }
        EXPECT_LE(sections, 2) << "cut at " << size;
        while (reader.ReadGroup()) {
        }
        EXPECT_FALSE(reader.NextRecord(9, record));
        // whole.rfind("EOF") + 3 is the length at which the final EOF is complete, so only cuts
        // that keep all three letters expect the marker to be found.
        EXPECT_EQ(reader.ReadToEndMarker(), size >= whole.rfind("EOF") + 3) << "cut at " << size;
    }
}

TEST(DXFRead, DamagedAndBinaryFilesAreRefused) {
    TempFolder folder;
    // The pair inside the entities section begins with LINE where a code belongs, so construction
    // throws.
    const std::string notACode = DXFLines({"0", "SECTION", "2", "ENTITIES", "LINE", "0"});
    EXPECT_THROW(TDXFRead(folder.Write("code.dxf", notACode)), TDXFError);
    // The explicit lengths keep the embedded NUL bytes that a C string literal alone would end at.
    std::string binary("AutoXXX Binary DXF\r\n\x1A\0", 22);
    binary += std::string("\0\0SECTION\0", 10);
    try {
        TDXFRead reader(folder.Write("binary.dxf", binary));
        FAIL() << "a binary file was read";
    } catch (const TDXFError& error) {
        EXPECT_STREQ(error.what(), "Invalid DXF file.");
    }
    // A file that cannot be opened throws std::system_error, not the format error TDXFError.
    EXPECT_THROW(TDXFRead(folder.File("missing.dxf")), std::system_error);
}

TEST(GroupTable, LooksUpPairsByCode) {
    TGroupTable table;
    // AddReal stores the number as text, so 1 is read back as "1".
    table.AddReal(10, 1);
    table.AddReal(20, 2);
    table.AddReal(10, 3);
    table.Add(1, "text");
    EXPECT_EQ(table.Count(), 4);
    EXPECT_EQ(table.ValueOf(10), "1");
    EXPECT_EQ(table.ValueOf(30), "");
    // ValueOf and IndexOfCode find the first pair with a code and give "" or -1 when there is
    // none.
    EXPECT_EQ(table.IndexOfCode(30), -1);
    EXPECT_EQ(table.IndexOfCode(20), 1);
    int index = 0;
    std::string value;
    // FindNext searches after the given index, here from 0 to the second code-10 pair at 2. When
    // nothing follows, it leaves both index and value as they were.
    EXPECT_TRUE(table.FindNext(10, index, value));
    EXPECT_EQ(value, "3");
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(table.FindNext(10, index, value));
    EXPECT_EQ(index, 2);
    EXPECT_EQ(value, "3");
    EXPECT_EQ(table.CodeAt(3), 1);
    EXPECT_EQ(table.ValueAt(3), "text");
    // Code 1 holds text, so RealOf throws. RealOr gives its default of 7 for the absent code 40.
    EXPECT_THROW(table.RealOf(1), TDXFError);
    EXPECT_EQ(table.RealOr(40, 7), 7);

    // The clone must stay independent: clearing and refilling the table leaves the copy's four
    // pairs and its code lookup untouched.
    const auto copy = table.Clone();
    table.Clear();
    table.Add(0, "LINE");
    EXPECT_EQ(table.Count(), 1);
    EXPECT_EQ(table.ValueOf(10), "");
    // Found once it is added after a lookup that missed it.
    table.AddReal(10, 4);
    EXPECT_EQ(table.ValueOf(10), "4");
    ASSERT_EQ(copy->Count(), 4);
    EXPECT_EQ(copy->ValueAt(2), "3");
    EXPECT_EQ(copy->IndexOfCode(20), 1);
    EXPECT_THROW(copy->PairAt(4), std::out_of_range);
}

// Reals written as plain decimals take a quicker way than other forms: they
// must still round exactly as a full conversion does, the hard cases being
// decimals within a hair of the midpoint between two doubles.
TEST(DXFNumbers, PlainDecimalsRoundAsAFullConversion) {
    // The fixed seed 7 makes the 200,000 random values the same on every run.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<std::string> texts = {"0.0", "-0.0", "9007199254740993", "9007199254740993.000", "1.000000000000000111",
                                      "0.1", "-2.5", "123456789012345678.9", "1e5", "00012.50"};
    char buffer[64];
    for (int i = 0; i < 200'000; ++i) {
        // The exponent runs from -4 to 11, and value lies in [0.1, 1.1) times that power of ten.
        // The sign alternates with i below.
        const double magnitude = std::pow(10.0, std::floor(unit(random) * 16) - 4);
        const double value = (unit(random) + 0.1) * magnitude;
        // Shortest, as writers write.
        const auto shortest = std::to_chars(buffer, buffer + sizeof buffer, i % 2 ? value : -value, std::chars_format::fixed);
        texts.emplace_back(buffer, shortest.ptr);
        // The midpoint above it, cut to 19 digits.
        const long double midpoint =
            static_cast<long double>(value) +
            (static_cast<long double>(std::nextafter(value, 2 * value)) - static_cast<long double>(value)) / 2;
        // This keeps about 19 significant digits. For value 123.4, floor(log10) is 2, which gives
        // 16 decimals after three integer digits.
        const int decimals = std::max(0, 18 - static_cast<int>(std::floor(std::log10(value))));
        const auto cut = std::to_chars(buffer, buffer + sizeof buffer, midpoint, std::chars_format::fixed, decimals);
        texts.emplace_back(buffer, cut.ptr);
    }
    int differing = 0;
    for (const std::string& text : texts) {
        double expected = 0;
        // std::from_chars is locale-independent and rounds correctly, so it serves as the
        // reference.
        std::from_chars(text.data(), text.data() + text.size(), expected);
        const std::optional<double> read = ParseDXFReal(text);
        // Comparing bit patterns makes -0.0 keep its sign and counts a result that is off by a
        // single unit in the last place.
        if (!read || std::memcmp(&*read, &expected, sizeof expected) != 0) {
            ADD_FAILURE() << text << " read as " << read.value_or(std::numeric_limits<double>::quiet_NaN());
            // Reporting stops after ten differing texts to keep the output readable.
            if (++differing == 10)
                break;
        }
    }
}

TEST(DXFRead, NumbersDoNotDependOnTheProcessLocale) {
    GermanLocale german;
    if (!german.Active())
        GTEST_SKIP() << "no German locale on this system";
    // In this locale the C library uses a comma as the decimal point. The reader must still read
    // 12.5 and 1,5 as reals and keep both texts as written.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    const std::string before = std::setlocale(LC_ALL, nullptr);
    const std::string global = std::locale().name();

    TempFolder folder;
    TDXFRead reader(folder.Write("locale.dxf", DXFLines({"0", "SECTION", "2", "ENTITIES", "0", "LINE", "10", "12.5",
                                                         "20", "1,5", "0", "ENDSEC"})));
    TGroupTable record;
    ASSERT_TRUE(reader.NextRecord(0, record));
    EXPECT_EQ(record.RealOr(10, 0), 12.5);
    EXPECT_EQ(record.RealOr(20, 0), 1.5);
    EXPECT_EQ(record.ValueOf(10), "12.5");
    EXPECT_EQ(record.ValueOf(20), "1,5");

    // The locale is compared before and after reading, so a reader that changes the process or
    // global C++ locale and does not restore it fails.
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
    EXPECT_EQ(std::locale().name(), global);
    EXPECT_STREQ(std::localeconv()->decimal_point, ",");
}

} // namespace
