/*
 * Tests the export of a parts list to a binary Excel workbook. The export tests build a list
 * through TPartsListDocument and write it with TXLSExport. They read it back through an embedded
 * xlrd script that prints as JSON each cell's value, font, colour, alignment and borders and each
 * row's height; At picks one cell out of that. Other tests work on the lower layers directly:
 * column letters, TBiffWorkbook's record stream with its continued and string index records, its
 * sheet limits, and the compound file around it. The last tests cover errors that leave no file
 * and a name given without a folder.
 */
#include "support/CheckTools.h"
#include "PartsListDocument.h"

#include "exchange/files/SaveError.h"
#include "exchange/partslist/BiffStream.h"
#include "exchange/partslist/BiffWorkbook.h"
#include "exchange/partslist/XLSExport.h"

#include "support/ProcessStateScope.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zor;
using namespace zor::test;

namespace {

TEST(ColumnLettersTest, CountsInLetters) {
    const std::pair<int, const char*> cases[] = {{1, "A"},    {26, "Z"},   {27, "AA"},   {52, "AZ"}, {53, "BA"},
                                                 {256, "IV"}, {702, "ZZ"}, {703, "AAA"}, {0, ""}};
    for (const auto& [column, letters] : cases)
        EXPECT_EQ(TXLSExport::ColumnLetters(column), letters) << column;
}

// Per cell, as xlrd reads it with the formatting: value, font, colour (none
// for automatic), alignments and the four borders' line styles; per row its height.
const char* kXlrdCells = R"(
import sys, json, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
sheet = book.sheet_by_index(0)
cells = []
for r in range(sheet.nrows):
    for c in range(sheet.ncols):
        cell = sheet.cell(r, c)
        xf = book.xf_list[cell.xf_index]
        font = book.font_list[xf.font_index]
        b = xf.border
        cells.append({'row': r, 'col': c, 'value': cell.value, 'font': font.name, 'height': font.height,
                      'bold': bool(font.bold), 'italic': bool(font.italic), 'underline': font.underline_type,
                      'colour': book.colour_map.get(font.colour_index), 'hor': xf.alignment.hor_align,
                      'vert': xf.alignment.vert_align,
                      'borders': [b.left_line_style, b.right_line_style, b.top_line_style, b.bottom_line_style]})
heights = [sheet.rowinfo_map[r].height if r in sheet.rowinfo_map else None for r in range(sheet.nrows)]
print(json.dumps({'sheets': book.sheet_names(), 'rows': sheet.nrows, 'cols': sheet.ncols, 'cells': cells,
                  'heights': heights}))
)";

class XLSExport : public ::testing::Test, public TPartsListDocument {
protected:
    QString Export(const char* name = "list.xls") {
        const QString path = dir.filePath(name);
        TXLSExport(*grid, path).Execute();
        return path;
    }
    // The workbook as xlrd reads it; empty when it cannot.
    QJsonObject Read(const QString& path) {
        // When the script fails, RunPython yields nothing, the object is empty, and every field
        // lookup after it fails.
        const std::optional<QString> out = RunPython(kXlrdCells, {path});
        return out ? QJsonDocument::fromJson(out->toUtf8()).object() : QJsonObject();
    }
    static QJsonObject At(const QJsonObject& book, int row, int column) {
        // The script appends cells row by row, so a cell's index is row × cols + column.
        return book["cells"].toArray()[row * book["cols"].toInt() + column].toObject();
    }
    QStringList Files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir;
};

TEST_F(XLSExport, CellsKeepTheirTextAndFormat) {
    ZOR_REQUIRE_PYTHON_MODULE("xlrd", "python3-xlrd");
    PartsList({"Code", "Model", "名称"}, {{"V1", "SY3120", "电磁阀"}, {"A1", "CDJ2B16", ""}});
    TTextStyleProperties& text = GridStyle().GetTextProperties();
    text.GetFont().SetName("DejaVu Sans");
    text.GetFont().SetSize(12);
    // The low byte is red, as the expected (192, 0, 0) shows.
    text.GetFont().SetColor(0x0000C0); // red
    text.GetFont().SetStyle(fsItalic | fsUnderline);
    text.SetHorizontalAlign(thaLeft);
    text.SetVerticalAlign(tvaTop);
    // Row 2 is the second part; its cells are expected to have no colour, so the highlight is
    // dropped rather than written.
    grid->SetCurRow(2); // the second part shows in blue
    Layout();

    const QJsonObject book = Read(Export());
    ASSERT_EQ(book["sheets"].toArray(), QJsonArray{"Sheet1"});
    // The header and two parts, each of three columns.
    ASSERT_EQ(book["rows"].toInt(), 3);
    ASSERT_EQ(book["cols"].toInt(), 3);
    const QJsonArray red = {192, 0, 0};
    const QString values[3][3] = {{"Code", "Model", "名称"}, {"V1", "SY3120", "电磁阀"}, {"A1", "CDJ2B16", ""}};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            const QJsonObject cell = At(book, r, c);
            SCOPED_TRACE(QJsonDocument(cell).toJson(QJsonDocument::Compact).toStdString());
            EXPECT_EQ(cell["value"].toString(), values[r][c]);
            EXPECT_EQ(cell["font"].toString(), "DejaVu Sans");
            // xlrd gives font height in twentieths of a point, so 12 pt is 240.
            EXPECT_EQ(cell["height"].toInt(), 240);
            // The header is bold only; the parts keep the style's italic and underline.
            EXPECT_EQ(cell["bold"].toBool(), r == 0);
            EXPECT_EQ(cell["italic"].toBool(), r != 0);
            EXPECT_EQ(cell["underline"].toInt(), r == 0 ? 0 : 1);
            // The current row's highlight is not carried over.
            EXPECT_EQ(cell["colour"], r == 2 ? QJsonValue() : QJsonValue(red));
            // In xlrd's codes horizontal 1 is left and vertical 0 is top, and each of the four
            // borders has line style 1.
            EXPECT_EQ(cell["hor"].toInt(), 1);
            EXPECT_EQ(cell["vert"].toInt(), 0);
            EXPECT_EQ(cell["borders"].toArray(), (QJsonArray{1, 1, 1, 1}));
        }
    }
    // Rows as high as laid out: 5 mm is 283 twips.
    EXPECT_EQ(book["heights"].toArray(), (QJsonArray{283, 283, 283}));
}

TEST_F(XLSExport, AlignmentsAndTheLayersColour) {
    ZOR_REQUIRE_PYTHON_MODULE("xlrd", "python3-xlrd");
    PartsList({"A"}, {{"1"}});
    // Horizontal and vertical alignment of the text, then what the workbook shows.
    const std::tuple<int, int, int, int> cases[] = {
        {thaLeft, tvaTop, 1, 0}, {thaCenter, tvaMiddle, 2, 1}, {thaRight, tvaBottom, 3, 2}, {7, 9, 0, 2}};
    for (const auto& [horizontal, vertical, hor, vert] : cases) {
        GridStyle().GetTextProperties().SetHorizontalAlign(static_cast<TTextHorizontalAlign>(horizontal));
        GridStyle().GetTextProperties().SetVerticalAlign(static_cast<TTextVerticalAlign>(vertical));
        Layout();
        // Row 1 is the part row below the header.
        const QJsonObject cell = At(Read(Export()), 1, 0);
        EXPECT_EQ(cell["hor"].toInt(), hor) << horizontal;
        EXPECT_EQ(cell["vert"].toInt(), vert) << vertical;
    }

    // A layer drawn in its default style lends its line colour to every cell, the current row's too.
    grid->GetLayer()->SetUseDefaultStyle(true);
    grid->GetLayer()->GetDefaultStyle().GetLineProperties().SetColor(0x00FF00);
    // The current row is set so that the colour check covers it too.
    grid->SetCurRow(1);
    Layout();
    const QJsonObject book = Read(Export());
    for (int r = 0; r < 2; ++r)
        EXPECT_EQ(At(book, r, 0)["colour"], QJsonValue(QJsonArray{0, 255, 0})) << r;
}

TEST_F(XLSExport, LongTextsRunOnIntoContinuedRecords) {
    ZOR_REQUIRE_PYTHON_MODULE("xlrd", "python3-xlrd");
    // About 40 KB of strings, narrow and wide, none of them the same.
    std::vector<std::vector<std::string>> rows;
    // Narrow texts of 600 to 639 letters and wide ones of 150 to 189 CJK characters plus the
    // index. That is about 25 KB, plus about 14 KB as two-byte characters, more than one record
    // holds.
    for (int i = 0; i < 40; ++i) {
        std::string wide;
        for (int k = 0; k < 150 + i; ++k)
            wide += "气";
        // Letters repeat every 26 rows but the lengths differ, so no two texts are equal and none
        // share a string.
        rows.push_back({std::string(600 + i, static_cast<char>('a' + i % 26)), wide + std::to_string(i)});
    }
    PartsList({"Narrow", "Wide"}, rows);
    const QJsonObject book = Read(Export());
    ASSERT_EQ(book["rows"].toInt(), 41);
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(At(book, i + 1, 0)["value"].toString().toStdString(), rows[static_cast<std::size_t>(i)][0]) << i;
        EXPECT_EQ(At(book, i + 1, 1)["value"].toString().toStdString(), rows[static_cast<std::size_t>(i)][1]) << i;
    }
}

// The records of a workbook stream: type, offset of the data, length.
struct TRecord {
    std::uint16_t type;
    std::size_t data;
    std::size_t length;
};

// Each record is a 4-byte header, holding the little-endian type and data length, followed by its
// data.
std::vector<TRecord> Records(const std::vector<std::uint8_t>& stream) {
    std::vector<TRecord> records;
    for (std::size_t at = 0; at + 4 <= stream.size();) {
        const TRecord record{static_cast<std::uint16_t>(stream[at] | stream[at + 1] << 8), at + 4,
                             static_cast<std::size_t>(stream[at + 2] | stream[at + 3] << 8)};
        // A zero type with zero length is taken as padding after the stream's end.
        if (record.type == 0 && record.length == 0)
            break; // the padding after the end
        records.push_back(record);
        at = record.data + record.length;
    }
    return records;
}

TEST(BiffWorkbookTest, SharedStringBucketsPointAtTheirStrings) {
    TBiffWorkbook workbook;
    std::vector<std::u16string> texts;
    for (int i = 0; i < 300; ++i) {
        // 300 distinct texts, each of 40 to 89 copies of one CJK character, in rows 0 to 299.
        texts.push_back(std::u16string(static_cast<std::size_t>(40 + i % 50), static_cast<char16_t>(0x4E00 + i)));
        workbook.AddCell(i, 0, texts.back(), {});
    }
    const std::vector<std::uint8_t> stream = workbook.Stream();
    const std::vector<TRecord> records = Records(stream);
    int continued = 0;
    const TRecord* extSst = nullptr;
    for (const TRecord& r : records) {
        // No record's data exceeds the writer's maximum, so a long string table has to be split.
        EXPECT_LE(r.length, TBiffStream::kMaxRecordData);
        continued += r.type == brContinue;
        if (r.type == brExtSst)
            extSst = &r;
    }
    // At least two CONTINUE records.
    EXPECT_GE(continued, 2);
    ASSERT_TRUE(extSst);
    // 300 strings: buckets of 8, each entry's offset the string's stream
    // position, counted within its record from the record's header.
    const std::size_t perBucket = stream[extSst->data] | stream[extSst->data + 1] << 8;
    EXPECT_EQ(perBucket, 8u);
    // 300 strings in buckets of 8 need 38 entries, so the record holds 2 + 8 × 38 = 306 bytes.
    ASSERT_EQ(extSst->length, 2 + 8 * ((texts.size() + 7) / 8));
    for (std::size_t b = 0; b * perBucket < texts.size(); ++b) {
        const std::size_t entry = extSst->data + 2 + 8 * b;
        // Each 8-byte entry holds the string's stream position, of which the low three bytes are
        // read, and its offset within its record at bytes 4 and 5.
        const std::size_t position = stream[entry] | stream[entry + 1] << 8 | stream[entry + 2] << 16;
        const std::size_t offset = stream[entry + 4] | stream[entry + 5] << 8;
        const std::u16string& text = texts[b * perBucket];
        // At that position come a two-byte character count, a flag byte that is 1 for two-byte
        // characters, and then the first character.
        EXPECT_EQ(stream[position] | stream[position + 1] << 8, static_cast<int>(text.size())) << b;
        EXPECT_EQ(stream[position + 2], 1) << b; // wide characters
        EXPECT_EQ(stream[position + 3] | stream[position + 4] << 8, text[0]) << b;
        // Finds the record whose data holds the position, whether it is a CONTINUE record or not.
        const auto record = std::find_if(records.begin(), records.end(), [&](const TRecord& r) {
            return r.data <= position && position < r.data + r.length;
        });
        ASSERT_NE(record, records.end());
        // The offset counts from the record's header, so a string 12 bytes into the data has
        // offset 16.
        EXPECT_EQ(offset, position - record->data + 4) << b;
    }
}

TEST(BiffWorkbookTest, SheetLimits) {
    TBiffWorkbook workbook;
    // Rows run from 0 to 65535 and columns from 0 to 255, and a text holds at most 32767
    // characters; the corner cell at those limits is accepted.
    EXPECT_THROW(workbook.AddCell(65536, 0, u"x", {}), TSaveError);
    EXPECT_THROW(workbook.AddCell(0, 256, u"x", {}), TSaveError);
    EXPECT_THROW(workbook.AddCell(0, 0, std::u16string(32768, u'x'), {}), TSaveError);
    workbook.AddCell(65535, 255, std::u16string(32767, u'x'), {});
    // A second cell at a place already filled is a logic_error, not a save error.
    EXPECT_THROW(workbook.AddCell(65535, 255, u"again", {}), std::logic_error);
}

TEST_F(XLSExport, TheFileIsACompoundFileWithAWorkbookStream) {
    ZOR_REQUIRE_PYTHON_MODULE("olefile", "python3-olefile");
    PartsList({"A", "B"}, {{"C", "D"}});
    const std::optional<QString> out =
        RunPython("import sys, olefile\n"
                  "ole = olefile.OleFileIO(sys.argv[1], raise_defects=olefile.DEFECT_UNSURE)\n"
                  "print(ole.listdir(), ole.root.clsid, ole.get_size('Workbook') >= 4096)",
                  {Export()});
    ASSERT_TRUE(out);
    // The file holds only a Workbook stream, of at least 4096 bytes, and the root has the class id
    // printed here.
    EXPECT_EQ(out->trimmed().toStdString(), "[['Workbook']] 00020820-0000-0000-C000-000000000046 True");
}

TEST_F(XLSExport, AnEmptyGridGivesAnEmptyWorkbook) {
    ZOR_REQUIRE_PYTHON_MODULE("xlrd", "python3-xlrd");
    grid = Grid();
    const QJsonObject book = Read(Export());
    // Even an empty grid gives one sheet, named Sheet1, with no rows.
    EXPECT_EQ(book["sheets"].toArray(), QJsonArray{"Sheet1"});
    EXPECT_EQ(book["rows"].toInt(), 0);
}

TEST_F(XLSExport, WhatDoesNotFitFailsAndWritesNothing) {
    PartsList({"A"}, {{"1"}});
    EXPECT_THROW(TXLSExport(*grid, dir.filePath("missing/list.xls")).Execute(), TSaveError);

    // Returns the export's error message, or "no error" when the export succeeds.
    const auto message = [&](const TGridElement& list) {
        try {
            TXLSExport(list, dir.filePath("big.xls")).Execute();
        } catch (const TSaveError& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    std::vector<std::string> titles;
    for (int i = 0; i < 257; ++i)
        titles.push_back("T" + std::to_string(i));
    TPartsListDocument wide;
    // One header row and one part row, each of 257 columns.
    EXPECT_EQ(message(*wide.PartsList(titles, {std::vector<std::string>(257, "x")})),
              "The parts list has 257 columns; a worksheet holds 256 (A to IV)");
    TPartsListDocument longText;
    // Row 1 is the header and the long text is in the second part, so the cell is A3.
    EXPECT_EQ(message(*longText.PartsList({"A"}, {{"short"}, {std::string(32768, 'x')}})),
              "The text of cell A3 has 32768 characters; a worksheet cell holds 32767");
    // None of the failures left a file or a temporary.
    EXPECT_TRUE(Files().isEmpty());
}

TEST_F(XLSExport, ANameWithoutAFolderGoesToTheCurrentFolder) {
    PartsList({"A"}, {{"1"}});
    {
        // Changes the current folder until the scope ends, and the relative name resolves against
        // it.
        const test::CurrentFolderScope here(dir.path().toStdString());
        TXLSExport(*grid, "here.xls").Execute();
    }
    EXPECT_EQ(Files(), QStringList{"here.xls"});
}

} // namespace
