/*
 * Tests the DXF export by reading its output back three ways: through an outside checker, as raw
 * bytes, and with the project's own TDXFRead. SampleDrawing builds a new document for each
 * DXFExportTest fixture, and Export writes that document, or a selection of it, into the fixture's
 * temporary folder. EntityRecords and TableRecords skip sections until they reach the wanted one,
 * then clone each code-0 record, because the reader refills a single TGroupTable. Further tests
 * cover PolygonFillPieces, the group formatting of TDXFWrite under GermanLocale, and the colour
 * and line-type tables. Others export a selection, make a round trip through ImportDXF, and check
 * that the target file changes only once Execute finishes.
 */
#include "DXFImportTestUtil.h"
#include "DXFTestFiles.h"
#include "GermanLocale.h"
#include "support/OutsideReader.h"

#include "exchange/dxf/DXFColors.h"
#include "exchange/dxf/DXFExport.h"
#include "exchange/dxf/DXFRead.h"
#include "exchange/dxf/DXFRecordPoints.h"
#include "exchange/dxf/DXFWrite.h"
#include "exchange/dxf/PolygonFill.h"
#include "model/document/CADViewData.h"
#include "model/document/Layer.h"
#include "model/geometry/CADGeometries.h"
#include "model/styles/ComplexStyle.h"
#include "support/DocumentElements.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

using namespace zor;
using namespace zor::test;

namespace {

// Multi-byte UTF-8 text. The writer puts it out as \U+ escapes, so the raw bytes expected in the
// file differ from this value, while the reader and the import give it back unchanged.
constexpr const char* kChinese = "\xE4\xB8\xAD\xE6\x96\x87";

// Builds an element from absolute points. PointsToRelative converts the array before the geometry
// takes it, so callers always write plain coordinates. Colour and line type go on a new
// TComplexStyle, and both default to 0. Line type 3 is the one written as DASHED.
std::unique_ptr<TElement> Shape(TCADViewData& document, std::unique_ptr<TSimpleGeometry> geometry,
                                TCADArrayPoint points, std::int32_t color = 0, std::uint8_t lineType = 0) {
    PointsToRelative(points);
    geometry->SetPointArray(points);
    auto element = std::make_unique<TElement>(&document);
    element->SetGeometry(std::move(geometry));
    auto style = std::make_unique<TComplexStyle>();
    style->GetLineProperties().SetColor(color);
    style->GetLineProperties().SetLineType(lineType);
    element->SetStyle(std::move(style));
    return element;
}

// A text element whose three points are the centre, a point 2 above it and a point 10 to its left.
// Its font height of -12 is expected back in the export as a text height of 3 and a line spacing
// of 3.
std::unique_ptr<TElement> Text(TCADViewData& document, const std::string& text, const TCADPoint& center) {
    auto geometry = std::make_unique<TTextGeometry>();
    geometry->SetText(text);
    auto element = Shape(document, std::move(geometry),
                         {center, PointAdd(center, MakeCADPoint(0, 2)), PointAdd(center, MakeCADPoint(-10, 0))}, 0, 9);
    // The reference cast cannot fail here, because Shape always installs a TComplexStyle.
    dynamic_cast<TComplexStyle&>(*element->GetStyle()).GetTextProperties().GetFont().SetHeight(-12);
    return element;
}

// Fill type 0 is the solid fill: the export writes SOLID pieces for it, and the import test's
// IsSolidFilled checks for the same 0.
void Fill(TElement& element, std::int32_t color) {
    auto& area = dynamic_cast<TComplexStyle&>(*element.GetStyle()).GetAreaProperties();
    area.SetFillType(0);
    area.SetColor(color);
}

// The sample drawing: eight layers, layer 1 drawing with its default style
// (red); a dashed blue line, a green square and a concave L, both filled, a
// circle and an arc on layer 1, a two-line text, a group of two lines, a
// point, an arrow and an ellipse. All setup of documents lives here.
std::unique_ptr<TCADViewData> SampleDrawing() {
    auto document = EightLayerDocument();
    TCADViewData& d = *document;
    TLayer* base = d.GetLayers().GetItem(0);
    TLayer* styled = d.GetLayers().GetItem(1);
    styled->SetUseDefaultStyle(true);
    // 0x0000FF maps to colour number 1 (see the colour cases), which is the number the LAYER table
    // then carries.
    styled->GetDefaultStyle().GetLineProperties().SetColor(0x0000FF);

    // 0xFF0000 maps to colour number 5 and line type 3 to DASHED; records[0] in
    // EntitiesCarryLayerStyleOrTheirOwn checks exactly these two.
    AddToDocument(d, base, Shape(d, std::make_unique<TPolyLineGeometry>(), {{0, 0}, {10, 0}}, 0xFF0000, 3));
    auto square = Shape(d, std::make_unique<TPolygonGeometry>(), {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    Fill(*square, 0x00FF00);
    AddToDocument(d, base, std::move(square));
    // The L is concave. Its area is 20 * 5 + 5 * 15 = 175, and ear clipping cuts it into four
    // triangles, giving the four extra SOLIDs the checker counts.
    auto l = Shape(d, std::make_unique<TPolygonGeometry>(), {{0, 0}, {20, 0}, {20, 5}, {5, 5}, {5, 20}, {0, 20}});
    Fill(*l, 0x00FF00);
    AddToDocument(d, base, std::move(l));
    AddToDocument(d, styled, Shape(d, std::make_unique<TCircleGeometry>(), {{30, 30}, {35, 30}}));
    AddToDocument(d, styled, Shape(d, std::make_unique<TArcGeometry>(), {{40, 0}, {45, 5}, {50, 0}}));
    // The CR LF splits the text into two TEXT entities, one per line.
    AddToDocument(d, base, Text(d, std::string("first\r\n") + kChinese, MakeCADPoint(60, 60)));
    // A group is an element without geometry; the next two shapes become its children through the
    // last argument.
    TElement* group = AddToDocument(d, base, std::make_unique<TElement>(&d));
    AddToDocument(d, base, Shape(d, std::make_unique<TPolyLineGeometry>(), {{0, 50}, {10, 50}}), group);
    AddToDocument(d, base, Shape(d, std::make_unique<TPolyLineGeometry>(), {{0, 55}, {10, 55}}), group);
    AddToDocument(d, base, Shape(d, std::make_unique<TPointGeometry>(), {{7, 7}}));
    AddToDocument(d, base, Shape(d, std::make_unique<TArrowHeadGeometry>(), {{0, 70}, {20, 70}}));
    AddToDocument(d, base, Shape(d, std::make_unique<TEllipseGeometry>(), {{80, 80}, {84, 80}, {80, 82}}));
    return document;
}

// The export read back with the project's own reader: the entity records in order.
std::vector<std::unique_ptr<TGroupTable>> EntityRecords(const std::string& path) {
    // The loop stops at the entities section, or at skNone when the file has none, which then
    // yields no records.
    TDXFRead reader(path);
    while (reader.GetSectionKind() != TDXFRead::skEntities && reader.GetSectionKind() != TDXFRead::skNone)
        reader.ReadSection();
    std::vector<std::unique_ptr<TGroupTable>> records;
    TGroupTable record;
    // NextRecord overwrites the same record on each call, so each one is cloned before the next
    // read.
    while (!reader.IsValue("ENDSEC") && reader.NextRecord(0, record))
        records.push_back(record.Clone());
    return records;
}

// Group code 0 holds each record's entity type name.
std::vector<std::string> Kinds(const std::vector<std::unique_ptr<TGroupTable>>& records) {
    std::vector<std::string> kinds;
    for (const auto& record : records)
        kinds.push_back(record->ValueOf(0));
    return kinds;
}

class DXFExportTest : public ::testing::Test {
protected:
    // A null elements pointer exports the whole document. Each call rewrites the same out.dxf.
    std::string Export(const TElements* elements = nullptr) {
        const std::string path = folder_.File("out.dxf");
        TDXFExport exporter(path, *document_, elements);
        exporter.Execute();
        return path;
    }

    TempFolder folder_;
    // gtest makes a fresh fixture for each test, so every test starts from an unchanged sample
    // drawing.
    std::unique_ptr<TCADViewData> document_ = SampleDrawing();
};

TEST_F(DXFExportTest, OutsideReaderOpensItWithoutErrors) {
    if (!HaveDXFChecker())
        GTEST_SKIP() << "python3-ezdxf is not installed";
    // The checker's report has one line per item, prefixed "entity ", "text " or "layer ", plus
    // the "errors" and "fixes" totals matched below.
    const std::string report = CheckDXF(Export());
    std::map<std::string, int> entities;
    std::istringstream lines(report);
    std::string line;
    std::vector<std::string> texts;
    std::vector<std::string> layers;
    while (std::getline(lines, line)) {
        if (line.rfind("entity ", 0) == 0)
            ++entities[line.substr(7)];
        else if (line.rfind("text ", 0) == 0)
            texts.push_back(line.substr(5));
        else if (line.rfind("layer ", 0) == 0)
            layers.push_back(line.substr(6));
    }
    EXPECT_NE(report.find("errors 0\n"), std::string::npos) << report;
    EXPECT_NE(report.find("fixes 0\n"), std::string::npos) << report;
    // Line, two group members, the arrow's line and the ellipse; the square,
    // the L and the arrow head closed; one solid for the square, four
    // triangles for the L.
    EXPECT_EQ(entities["POLYLINE"], 8) << report;
    EXPECT_EQ(entities["SOLID"], 5) << report;
    EXPECT_EQ(entities["CIRCLE"], 1);
    EXPECT_EQ(entities["ARC"], 1);
    EXPECT_EQ(entities["POINT"], 1);
    EXPECT_EQ(entities["TEXT"], 2);
    EXPECT_EQ(texts, (std::vector<std::string>{"first", kChinese}));
    // Layers 0 and 1 carry entities, and layer 7 must still appear in the table.
    for (const char* name : {"0", "1", "7"})
        EXPECT_NE(std::find(layers.begin(), layers.end(), name), layers.end()) << name;
}

TEST_F(DXFExportTest, FileHasCrLfLinesAndEndsWithEof) {
    const std::string bytes = ReadWholeFile(Export());
    ASSERT_GT(bytes.size(), 100u);
    // Every LF must follow a CR and every CR must precede an LF, so mixed or bare line ends fail
    // at their offset.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare LF at " << i;
        }
        if (bytes[i] == '\r') {
            ASSERT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "bare CR at " << i;
        }
    }
    // Group codes are right-aligned in three characters, so the file opens with "  0" and then
    // SECTION.
    EXPECT_EQ(bytes.substr(0, 19), "  0\r\nSECTION\r\n  2\r\n");
    EXPECT_TRUE(bytes.ends_with("  0\r\nEOF\r\n"));
    // The non-ASCII text must appear in its escaped form.
    EXPECT_NE(bytes.find("\\U+4E2D\\U+6587"), std::string::npos);
}

TEST_F(DXFExportTest, EntitiesCarryLayerStyleOrTheirOwn) {
    const auto records = EntityRecords(Export());
    const std::vector<std::string> kinds = Kinds(records);
    ASSERT_FALSE(records.empty());
    // The dashed blue line on layer 0: its own colour and line type, one Z in the head.
    const TGroupTable& line = *records[0];
    EXPECT_EQ(line.ValueOf(0), "POLYLINE");
    EXPECT_EQ(line.ValueOf(8), "0");
    EXPECT_EQ(line.ValueOf(62), "5");
    EXPECT_EQ(line.ValueOf(6), "DASHED");
    // Flag 0 marks the line as an open polyline; the square's polyline is the closed one.
    EXPECT_EQ(line.ValueOf(70), "0");
    // Code 30 counts the Z values: only the head's elevation point carries one, and the vertices
    // carry none.
    int zs = 0;
    for (int i = 0; i < line.Count(); ++i)
        zs += line.CodeAt(i) == 30;
    EXPECT_EQ(zs, 1);
    EXPECT_EQ(records[1]->ValueOf(0), "VERTEX");
    EXPECT_EQ(records[1]->ValueOf(6), "DASHED");

    // The circle on the layer that draws with its default style has neither.
    const auto circle = std::find(kinds.begin(), kinds.end(), "CIRCLE") - kinds.begin();
    ASSERT_LT(circle, static_cast<long>(records.size()));
    EXPECT_EQ(records[circle]->ValueOf(8), "1");
    EXPECT_FALSE(records[circle]->Has(62));
    EXPECT_FALSE(records[circle]->Has(6));
    // The radius is the distance from (30, 30) to (35, 30), which is 5.
    EXPECT_EQ(records[circle]->RealOr(40, 0), 5);

    // The arc from (40, 0) over (45, 5) to (50, 0) runs counter-clockwise from 0 to 180 degrees.
    const TGroupTable& arc = *records[circle + 1];
    EXPECT_EQ(arc.ValueOf(0), "ARC");
    EXPECT_NEAR(arc.RealOr(10, 0), 45, 1e-6);
    EXPECT_NEAR(arc.RealOr(50, -1), 0, 1e-6);
    EXPECT_NEAR(arc.RealOr(51, -1), 180, 1e-6);

    // The square's solid follows its polyline, corners 0, 1, 3, 2, green.
    const auto solid = std::find(kinds.begin(), kinds.end(), "SOLID") - kinds.begin();
    ASSERT_LT(solid, static_cast<long>(records.size()));
    EXPECT_EQ(records[solid - 1]->ValueOf(0), "SEQEND");
    EXPECT_EQ(records[solid]->ValueOf(62), "3");
    ExpectPoint(RecordPoint(*records[solid], 12), 0, 10);
    ExpectPoint(RecordPoint(*records[solid], 13), 10, 10);

    // The text's two lines, the second one line height lower.
    const auto text = std::find(kinds.begin(), kinds.end(), "TEXT") - kinds.begin();
    ASSERT_LT(text + 1, static_cast<long>(records.size()));
    EXPECT_EQ(records[text]->ValueOf(1), "first");
    EXPECT_EQ(records[text + 1]->ValueOf(1), kChinese);
    EXPECT_EQ(records[text]->RealOr(40, 0), 3);
    // The baseline of the second line lies 3 below the first, the same as the height.
    EXPECT_NEAR(records[text]->RealOr(20, 0) - records[text + 1]->RealOr(20, 0), 3, 1e-9);
    EXPECT_FALSE(records[text]->Has(62));
}

// The records of one table of the export, read back.
std::vector<std::unique_ptr<TGroupTable>> TableRecords(const std::string& path, const std::string& name) {
    TDXFRead reader(path);
    while (reader.GetSectionKind() != TDXFRead::skTables && reader.GetSectionKind() != TDXFRead::skNone)
        reader.ReadSection();
    std::vector<std::unique_ptr<TGroupTable>> records;
    TGroupTable record;
    bool inside = false;
    while (!reader.IsValue("ENDSEC") && reader.NextRecord(0, record)) {
        if (record.ValueOf(0) == "TABLE")
            inside = record.ValueOf(2) == name;
        else if (inside && record.ValueOf(0) == name)
            records.push_back(record.Clone());
    }
    return records;
}

// Line types whose elements add up to their totals, all nine counted; layers
// by index with their colours; a flat drawing's view port ratio of 1.
TEST_F(DXFExportTest, TablesDescribeWhatTheEntitiesUse) {
    // A second document with one line on layer 2, whose default style is used. Its extent is the
    // segment from 0 to 10 on the X axis.
    auto flat = EightLayerDocument();
    flat->GetLayers().GetItem(2)->SetUseDefaultStyle(true);
    flat->GetLayers().GetItem(2)->GetDefaultStyle().GetLineProperties().SetColor(0x0000FF);
    AddToDocument(*flat, flat->GetLayers().GetItem(2),
                  Shape(*flat, std::make_unique<TPolyLineGeometry>(), {{0, 0}, {10, 0}}));
    const std::string path = folder_.File("flat.dxf");
    TDXFExport(path, *flat).Execute();

    const auto types = TableRecords(path, "LTYPE");
    ASSERT_EQ(types.size(), 9u);
    TDXFRead reader(path);
    // No skNone check here: the LTYPE table was already found above, so a tables section exists.
    while (reader.GetSectionKind() != TDXFRead::skTables)
        reader.ReadSection();
    TGroupTable head;
    // The empty body only advances the reader to the LTYPE table head, whose code 70 holds the
    // entry count.
    while (reader.NextRecord(0, head) && !(head.ValueOf(0) == "TABLE" && head.ValueOf(2) == "LTYPE")) {
    }
    EXPECT_EQ(head.ValueOf(70), "9");
    for (const auto& type : types) {
        SCOPED_TRACE(type->ValueOf(2));
        double sum = 0;
        int count = 0;
        int index = -1;
        double element = 0;
        // FindNextReal walks the occurrences of code 49 through `index`. Negative elements are
        // gaps, so their absolute values must add up to the total in code 40, and their number
        // must equal code 73.
        while (type->FindNextReal(49, index, element)) {
            sum += std::abs(element);
            ++count;
        }
        EXPECT_EQ(count, type->RealOr(73, -1));
        EXPECT_NEAR(sum, type->RealOr(40, -1), 1e-9);
    }
    const auto phantom =
        std::find_if(types.begin(), types.end(), [](const auto& t) { return t->ValueOf(2) == "PHANTOM"; });
    ASSERT_NE(phantom, types.end());
    EXPECT_EQ((*phantom)->RealOr(49, 0), 1.25);

    const auto layers = TableRecords(path, "LAYER");
    ASSERT_EQ(layers.size(), 8u);
    // Layers come out in index order and are named by their index. Layer 2's 0x0000FF becomes
    // colour 1, and layer 0 without a colour of its own gets 7.
    EXPECT_EQ(layers[2]->ValueOf(2), "2");
    EXPECT_EQ(layers[2]->ValueOf(62), "1");
    EXPECT_EQ(layers[0]->ValueOf(62), "7");

    const auto viewports = TableRecords(path, "VPORT");
    ASSERT_EQ(viewports.size(), 1u);
    // Code 41 is the aspect ratio and code 12 the view centre's X: the line from 0 to 10 puts the
    // centre at 5.
    EXPECT_EQ(viewports[0]->RealOr(41, 0), 1);
    EXPECT_EQ(viewports[0]->RealOr(12, 0), 5);

    AddToDocument(*flat, flat->GetLayers().GetItem(0), Text(*flat, "a@b", MakeCADPoint(0, 0)));
    // The new export overwrites the same path.
    TDXFExport(path, *flat).Execute();
    const std::vector<std::string> kinds = Kinds(EntityRecords(path));
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "TEXT"), 2) << "a '@' splits the text";
}

// The triangles of the L add up to its area, each turning its way.
TEST(PolygonFill, ConvexPatternsAndEarClipping) {
    // A quadrilateral gives one piece in SOLID order: corners 0, 1, 3, 2.
    EXPECT_EQ(PolygonFillPieces({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), (std::vector<TFillPiece>{{0, 1, 3, 2}}));
    // A convex pentagon gives a fan of 5 - 2 = 3 triangles.
    EXPECT_EQ(PolygonFillPieces({{0, 0}, {2, 0}, {3, 1}, {1, 3}, {-1, 1}}).size(), 3u);
    EXPECT_TRUE(PolygonFillPieces({{0, 0}, {1, 1}}).empty());
    const TCADArrayPoint l = {{0, 0}, {20, 0}, {20, 5}, {5, 5}, {5, 20}, {0, 20}};
    EXPECT_FALSE(IsConvexPolygon(l));
    const std::vector<TFillPiece> pieces = PolygonFillPieces(l);
    ASSERT_EQ(pieces.size(), 4u);
    double area = 0;
    for (const TFillPiece& piece : pieces) {
        EXPECT_EQ(piece[3], -1);
        const TCADPoint& a = l[piece[0]];
        const TCADPoint& b = l[piece[1]];
        const TCADPoint& c = l[piece[2]];
        // Twice the signed area, from the cross product of two edges. It is positive only when a,
        // b, c run counter-clockwise, as the L's points do.
        const double twice = (b.X - a.X) * (c.Y - a.Y) - (b.Y - a.Y) * (c.X - a.X);
        EXPECT_GT(twice, 0);
        area += twice / 2;
    }
    EXPECT_DOUBLE_EQ(area, 20 * 5 + 5 * 15);
    // A star turns one way at every corner but is not convex; a collinear one still ends.
    TCADArrayPoint star;
    // Stepping 144 degrees per point gives a pentagram, whose edges cross.
    for (int i = 0; i < 5; ++i)
        star.push_back(PolarPoint({}, 10, i * 4 * std::numbers::pi / 5));
    EXPECT_FALSE(IsConvexPolygon(star));
    EXPECT_EQ(PolygonFillPieces(star).size(), 3u);
    // Four collinear points still give 4 - 2 = 2 pieces, so the clipping loop ends even where no
    // triangle has area.
    EXPECT_EQ(PolygonFillPieces({{0, 0}, {1, 0}, {2, 0}, {3, 0}}).size(), 2u);
}

TEST(DXFWrite, FormatsByCodeRangeWhateverTheLocale) {
    struct TGroupCase {
        int code;
        std::string value;
        std::string bytes;
    };
    // Real codes (10, 40) come out with six decimals, and "1,5" is read as 1.5. Code 70 is
    // right-aligned in six characters, while codes 90 and 1001 are written as they are. The
    // code-300 value is written empty. Text is cut to 255 bytes, non-ASCII is escaped, and a CR LF
    // inside text becomes two spaces.
    const TGroupCase cases[] = {{0, "SECTION", "  0\r\nSECTION\r\n"},
                                {10, "12.5", " 10\r\n12.500000\r\n"},
                                {40, "1,5", " 40\r\n1.500000\r\n"},
                                {70, "1", " 70\r\n     1\r\n"},
                                {90, "5", " 90\r\n5\r\n"},
                                {1001, "app", "1001\r\napp\r\n"},
                                {300, "x", "300\r\n\r\n"},
                                {1, std::string(300, 'a'), "  1\r\n" + std::string(255, 'a') + "\r\n"},
                                {1, kChinese, "  1\r\n\\U+4E2D\\U+6587\r\n"},
                                {1, "a\r\nb", "  1\r\na  b\r\n"}};
    // Both the formatting and the comma reading are checked while GermanLocale is alive.
    GermanLocale german;
    TempFolder folder;
    for (const TGroupCase& group : cases) {
        SCOPED_TRACE(group.code);
        // Each case reuses one path; the file's bytes are only compared after Commit.
        const std::string path = folder.File("groups.dxf");
        TDXFWrite writer(path);
        writer.WriteGroup(group.code, group.value);
        writer.Commit();
        EXPECT_EQ(ReadWholeFile(path), group.bytes);
    }
    TDXFWrite writer(folder.File("numbers.dxf"));
    // A value that is not a number under a real code throws rather than writing the group.
    EXPECT_THROW(writer.WriteGroup(10, "abc"), std::invalid_argument);
}

TEST(DXFColors, NearestEntryForEveryColour) {
    // Black and white both map to 7. Near colours go to the closest entry: 0x030201 to 7, 0x0505FA
    // to 1, 0x808080 to 8 and 0x00BFFF to 40.
    const std::pair<std::int32_t, std::int32_t> cases[] = {{0xFFFFFF, 7}, {0x000000, 7}, {0x0000FF, 1}, {0x00FFFF, 2},
                                                           {0x00FF00, 3}, {0xFFFF00, 4}, {0xFF0000, 5}, {0xFF00FF, 6},
                                                           {0x030201, 7}, {0x0505FA, 1}, {0x808080, 8}, {0x00BFFF, 40}};
    for (const auto& [color, number] : cases)
        EXPECT_EQ(ColorToACI(color), number) << std::hex << color;
    EXPECT_EQ(DXFColor(20), 0x003FFF);
    EXPECT_EQ(DXFColor(50), 0x00FFBF);
    EXPECT_EQ(DXFColor(80), DXFColor(90));
    EXPECT_EQ(DXFColor(160), 0xFF0000);
    // Colour numbers are clamped to the table, so -5 reads like 0 and 1000 like 255.
    EXPECT_EQ(DXFColor(-5), DXFColor(0));
    EXPECT_EQ(DXFColor(1000), DXFColor(255));
    EXPECT_EQ(LineTypeOfDXFName("dashed"), 3);
    EXPECT_EQ(LineTypeOfDXFName("BYLAYER"), 0);
    EXPECT_EQ(LineTypeOfDXFName("0"), 9);
}

// Only the selected group: its members, not the rest of the drawing; an
// element on no layer goes on layer "0".
TEST_F(DXFExportTest, SelectionWritesItsElementsWithChildren) {
    // The group is the only element with two children. The loose circle belongs to no layer and is
    // not in the document, yet it is still exported.
    TElements selection;
    TElement* group = nullptr;
    for (TElement* element : document_->GetElements().Items())
        if (element->GetChildren().Count() == 2)
            group = element;
    ASSERT_TRUE(group);
    selection.Add(group);
    auto loose = Shape(*document_, std::make_unique<TCircleGeometry>(), {{1, 1}, {2, 1}});
    selection.Add(loose.get());
    const auto records = EntityRecords(Export(&selection));
    EXPECT_EQ(Kinds(records), (std::vector<std::string>{"POLYLINE", "VERTEX", "VERTEX", "SEQEND", "POLYLINE", "VERTEX",
                                                        "VERTEX", "SEQEND", "CIRCLE"}));
    EXPECT_EQ(records.back()->ValueOf(8), "0");

    TDXFRead header(folder_.File("out.dxf"));
    TGroupTable variable;
    std::map<std::string, double> extent;
    // The header variables are read as code-9 records, and only their Y values (code 20) are kept.
    // The circle at (1, 1) with radius 1 reaches down to 0, and the group's upper line lies at 55.
    while (header.NextRecord(9, variable))
        if (variable.ValueOf(9) == "$EXTMIN" || variable.ValueOf(9) == "$EXTMAX")
            extent[variable.ValueOf(9)] = variable.RealOr(20, -1);
    EXPECT_EQ(extent["$EXTMIN"], 0);
    EXPECT_EQ(extent["$EXTMAX"], 55);
}

// What survives the trip keeps its kind, count and place.
TEST_F(DXFExportTest, ExportThenImportKeepsKindsAndCount) {
    auto document = EightLayerDocument();
    TCADViewData& d = *document;
    TLayer* layer = d.GetLayers().GetItem(0);
    AddToDocument(d, layer, Shape(d, std::make_unique<TPolyLineGeometry>(), {{0, 0}, {10, 0}, {10, 5}}));
    AddToDocument(d, layer, Shape(d, std::make_unique<TPolygonGeometry>(), {{0, 0}, {10, 0}, {5, 5}}));
    AddToDocument(d, layer, Shape(d, std::make_unique<TCircleGeometry>(), {{30, 30}, {35, 30}}));
    AddToDocument(d, layer, Shape(d, std::make_unique<TArcGeometry>(), {{40, 0}, {45, 5}, {50, 0}}));
    AddToDocument(d, layer, Text(d, kChinese, MakeCADPoint(60, 60)));
    const std::string path = folder_.File("trip.dxf");
    TDXFExport(path, d, nullptr).Execute();

    auto target = EightLayerDocument();
    const auto group = ImportDXF(path, *target);
    ASSERT_TRUE(group);
    // Each exported element comes back as one child of the import's group, in the same order.
    ASSERT_EQ(group->GetChildren().Count(), d.GetElements().Count());
    for (int i = 0; i < d.GetElements().Count(); ++i) {
        SCOPED_TRACE(i);
        const TElement& before = *d.GetElements().GetItem(i);
        const TElement& after = *group->GetChildren().GetItem(i);
        EXPECT_EQ(after.GetGeometry()->GeometryType(), before.GetGeometry()->GeometryType());
        // An arc may come back the other way round: its middle stays.
        if (before.GetGeometry()->GeometryType() == gtTextGeometry)
            EXPECT_EQ(dynamic_cast<const TTextGeometry&>(*after.GetGeometry()).GetText(), kChinese);
        else if (before.GetGeometry()->GeometryType() == gtArc)
            ExpectPoint(AbsolutePoints(after)[1], AbsolutePoints(before)[1].X, AbsolutePoints(before)[1].Y, 1e-6);
        else
            ExpectPoint(AbsolutePoints(after)[0], AbsolutePoints(before)[0].X, AbsolutePoints(before)[0].Y, 1e-6);
    }
}

TEST_F(DXFExportTest, TargetChangesOnlyWhenTheExportCompletes) {
    const std::string path = folder_.Write("kept.dxf", "old");
    { TDXFExport unfinished(path, *document_); }
    EXPECT_EQ(ReadWholeFile(path), "old");
    TDXFExport(path, *document_).Execute();
    EXPECT_TRUE(ReadWholeFile(path).ends_with("EOF\r\n"));
    // Only kept.dxf remains in the folder, so the export leaves no other file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.File("")), {}), 1);
    // A target in a folder that does not exist fails in the constructor, not later in Execute.
    EXPECT_THROW(TDXFExport(folder_.File("missing/out.dxf"), *document_), std::system_error);
}

} // namespace
