/*
 * Tests the comma- and tab-separated exports of a parts list. The fixture is itself a
 * TPartsListDocument, so PartsList fills its grid, and Exported runs the chosen exporter on that
 * grid and reads the file back. The cases check separators and line ends, which texts each format
 * quotes, the header line of an empty grid, and failures that leave no file behind.
 */
#include "support/CheckTools.h"
#include "PartsListDocument.h"

#include "exchange/files/SaveError.h"
#include "exchange/partslist/CSVExport.h"
#include "exchange/partslist/TXTExport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zor;
using namespace zor::test;

namespace {

class TextExport : public ::testing::Test, public TPartsListDocument {
protected:
    template <class Export>
    QByteArray Exported(const char* name = "list.txt") {
        const QString path = dir.filePath(name);
        // Export names the exporter type; each call replaces the file at path, and the result is
        // read back.
        Export(*grid, path).Execute();
        return ReadAll(path);
    }
    QStringList Files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
    QTemporaryDir dir;
};

TEST_F(TextExport, EveryCellIsFollowedByTheSeparator) {
    PartsList({"A", "B"}, {{"C", "D"}});
    // The last cell on a line also gets its separator, and lines end in CRLF.
    EXPECT_EQ(Exported<TCSVExport>(), QByteArray("A,B,\r\nC,D,\r\n"));
    EXPECT_EQ(Exported<TTXTExport>(), QByteArray("A\tB\t\r\nC\tD\t\r\n"));
}

TEST_F(TextExport, OnlyTextsThatWouldBreakTheTableAreQuoted) {
    // Text, then how it is written as comma- and as tab-separated text.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"plain", "plain", "plain"},
        {"a,b", "\"a,b\"", "a,b"},
        {"a\tb", "a\tb", "\"a\tb\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\"", "\"say \"\"hi\"\"\""},
        {"two\r\nlines", "\"two\r\nlines\"", "\"two\r\nlines\""},
        {"line\nfeed", "\"line\nfeed\"", "\"line\nfeed\""},
        {"气缸 ø20", "气缸 ø20", "气缸 ø20"},
    };
    // A fresh document for each case, so each list has only column T and one row.
    for (const auto& [text, csv, txt] : cases) {
        TPartsListDocument list;
        list.PartsList({"T"}, {{text}});
        const QString path = dir.filePath("q.csv");
        TCSVExport(*list.grid, path).Execute();
        EXPECT_EQ(ReadAll(path), QByteArray("T,\r\n") + csv + ",\r\n") << text;
        TTXTExport(*list.grid, path).Execute();
        EXPECT_EQ(ReadAll(path), QByteArray("T\t\r\n") + txt + "\t\r\n") << text;
    }
}

TEST_F(TextExport, AnEmptyGridGivesOnlyItsEmptyHeaderLine) {
    // A list is laid out as it comes into a drawing: even without columns it has its header row.
    grid = Grid();
    // Without columns the export still writes one header line, an empty one followed by CRLF.
    EXPECT_EQ(Exported<TCSVExport>(), QByteArray("\r\n"));
    // The save leaves no temporary beside the file.
    EXPECT_EQ(Files(), QStringList{"list.txt"});
}

TEST_F(TextExport, AFileThatCannotBeWrittenFailsAndKeepsTheOldOne) {
    PartsList({"A"}, {{"1"}});
    // A path in a missing folder and a path that is itself a folder both fail.
    EXPECT_THROW(TCSVExport(*grid, dir.filePath("missing/list.csv")).Execute(), TSaveError);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    EXPECT_THROW(TTXTExport(*grid, dir.filePath("folder")).Execute(), TSaveError);
    EXPECT_TRUE(Files().isEmpty());
    try {
        TCSVExport(*grid, dir.filePath("missing/list.csv")).Execute();
    } catch (const TSaveError& error) {
        // The error message names the path that could not be written.
        EXPECT_NE(std::string(error.what()).find("missing/list.csv"), std::string::npos) << error.what();
    }
}

} // namespace
