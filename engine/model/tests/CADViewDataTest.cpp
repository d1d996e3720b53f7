/*
 * Exercises the document in several ways: its exact saved bytes, load round trips, style sharing
 * on load, fields by file version and damaged sizes. It also covers loads that fail, the linking
 * of file references, ID assignment, bounds and the rebuilding of parts-list grids. Expected files
 * are built field by field with RecordBytes helpers. Drawings are built in memory with AddLayer,
 * Shape and AddToDocument and compared through SavedDocument. The Grids fixture swaps a counting
 * grid into the element factory for each test and puts the previous creator back afterwards; its
 * counters are static, so SetUp zeroes them first.
 */
#include "support/TempFolder.h"
#include "support/DocumentElements.h"
#include "ElementRecordBytes.h"
#include "GeometryRecords.h"

#include "io/FileStream.h"
#include "model/document/Layer.h"
#include "model/elements/DocumentEditService.h"
#include "model/elements/ElementLinker.h"
#include "model/geometry/CADGeometries.h"
#include "model/geometry/TextMeasurer.h"
#include "model/grid/GridElement.h"
#include "model/styles/ComplexStyle.h"
#include "model/styles/LineStyle.h"
#include "model/styles/StylePool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using namespace zor;
using namespace zor::test;

namespace {

// Fields come in file order: the name, the capture, visible and printed flags, the
// use-default-style flag, and then the style record, by default that of a plain TComplexStyle.
ByteVec LayerRecord(const std::string& name, std::uint8_t capture, std::uint8_t visible, std::uint8_t printed,
                    std::uint8_t useDefault, const ByteVec& style = StyleBytes(TComplexStyle())) {
    return RecordBytes().Str(name).U8(capture).U8(visible).U8(printed).U8(useDefault).Append(style);
}

// The page and printer fields of a new document.
const ByteVec kNewPage = RecordBytes().F64(0).F64(0).U8(1).F64(210.0).F64(297.0).I32(0);

// A document record of a version, with the fields its version has.
ByteVec DocumentRecord(std::int32_t version, std::int32_t nextID, const std::vector<ByteVec>& layers,
                       const ByteVec& elements) {
    // The guid, version, next ID and layer count lead, followed by each layer record and the
    // element list as given.
    RecordBytes r;
    r.Append(kDocumentGuid).I32(version).I32(nextID).I32(static_cast<std::int64_t>(layers.size()));
    for (const auto& layer : layers)
        r.Append(layer);
    r.Append(elements);
    // Each later version adds fields at the end: version 2 the page size, version 3 a landscape
    // byte and the printer paper size, and version 4 the print paper size. Version 5 adds nothing
    // here, which matches the six fields of kNewPage.
    if (version >= 2)
        r.F64(400).F64(300);
    if (version >= 3)
        r.U8(0).F64(420).F64(297.5);
    if (version >= 4)
        r.I32(8);
    return r;
}

// The tests use a parent ID of -1 for no parent, and the layer ID is a position in the layer list.
// The kind defaults to a plain geometry element.
ElementFields Fields(std::int32_t id, std::int32_t layerID, std::int32_t parentID, std::uint8_t kind = etGeometry) {
    ElementFields f;
    f.id = id;
    f.layerID = layerID;
    f.parentID = parentID;
    f.kind = kind;
    return f;
}

// Wraps the bytes in a memory stream and loads them into the given document, so any failure throws
// out of here.
void Load(TCADViewData& document, const ByteVec& bytes) {
    io::MemoryStream stream(bytes);
    document.LoadFromStream(stream);
}

// Only DamagedRecordError is turned into its message; any other exception still escapes, and a
// load that succeeds returns the marker text instead.
std::string LoadError(TCADViewData& document, const ByteVec& bytes) {
    try {
        Load(document, bytes);
    } catch (const io::DamagedRecordError& e) {
        return e.what();
    }
    return "no failure";
}

TLayer* AddLayer(TCADViewData& document, const std::string& name) {
    // Layers are made visible because the document's bounds count only visible layers.
    auto* layer = new TLayer(&document);
    layer->SetName(name);
    layer->SetVisible(true);
    document.GetLayers().Add(layer);
    return layer;
}

std::unique_ptr<TElement> Shape(TCADViewData& document, std::unique_ptr<TGeometry> geometry) {
    // Every shape gets an equal style of the same colour, which is what lets loading share one
    // style object among them.
    auto e = std::make_unique<TElement>(&document);
    e->SetGeometry(std::move(geometry));
    auto style = std::make_unique<TComplexStyle>();
    style->GetLineProperties().SetColor(0x336699);
    e->SetStyle(std::move(style));
    return e;
}

// Two layers; a symbol group with three shapes on layer 1; a loose shape on layer 0.
void BuildDrawing(TCADViewData& document) {
    TLayer* base = AddLayer(document, "base");
    TLayer* symbols = AddLayer(document, "symbols");
    symbols->SetUseDefaultStyle(true);
    document.SetPageWidth(420);
    document.SetPageHeight(297);
    // The group is added first, so after a load it is element 0, its three members are elements 1
    // to 3 and the loose shape is element 4.
    auto group = std::make_unique<TElement>(&document);
    group->SetKind(etElement);
    group->SetName("B1");
    group->GetProperties().SetValue("Code", com::Variant::FromUtf8("B1"));
    group->GetProperties().SetValue("Name", com::Variant::FromUtf8("两位三通阀"));
    group->GetConnectionPoints().Add(MakeCADPoint(0, -5));
    // The label is attached only through the group's label list, so it is not one of the
    // document's five elements.
    auto* label = new TElement(&document);
    label->SetParent(group.get()); // as the edit service adds labels
    group->GetLabels().Add(label);
    TElement* symbol = AddToDocument(document, symbols, std::move(group));
    auto rect = std::make_unique<TRectangleGeometry>();
    rect->SetPointArray({{0, 0, 0}, {5, 0, 0}, {0, 5, 0}});
    AddToDocument(document, symbols, Shape(document, std::move(rect)), symbol);
    auto circle = std::make_unique<TCircleGeometry>();
    circle->SetPointArray({{0, 0, 0}, {2, 0, 0}});
    AddToDocument(document, symbols, Shape(document, std::move(circle)), symbol);
    auto line = std::make_unique<TPolyLineGeometry>();
    line->SetPointArray({{-5, 0, 0}, {10, 0, 0}});
    AddToDocument(document, symbols, Shape(document, std::move(line)), symbol);
    auto loose = std::make_unique<TPolyLineGeometry>();
    loose->SetPointArray({{100, 100, 0}, {10, -10, 0}});
    AddToDocument(document, base, Shape(document, std::move(loose)));
}

TEST(Document, NewDocumentIsWrittenAsTheTableGivesIt) {
    // A new document is version 5 with next ID 1, no layers, an empty element list and the default
    // page fields. It must also read back and write the same bytes.
    const ByteVec golden = RecordBytes().Append(kDocumentGuid).I32(5).I32(1).I32(0).Append(kEmptyList).Append(kNewPage);
    TCADViewData document;
    EXPECT_EQ(SavedDocument(document), golden);
    TCADViewData read;
    Load(read, golden);
    EXPECT_EQ(read.GetLoadedVersion(), 5);
    EXPECT_EQ(SavedDocument(read), golden);
}

TEST(Document, LayersAndElementsAreWrittenInTheirRecords) {
    TCADViewData document;
    TLayer* layer = AddLayer(document, "L0");
    layer->SetCapture(true);
    layer->SetPrinted(true);
    layer->GetDefaultStyle().GetLineProperties().SetColor(0xFF);
    AddToDocument(document, layer, std::make_unique<TElement>(&document));
    TComplexStyle style;
    style.GetLineProperties().SetColor(0xFF);
    // The single element takes ID 1, so the next ID written is 2. Its record names layer 0 and
    // parent -1, and the layer's use-default flag is 0 because it was never set.
    const ByteVec golden = RecordBytes()
                               .Append(kDocumentGuid)
                               .I32(5)
                               .I32(2)
                               .I32(1)
                               .Append(LayerRecord("L0", 1, 1, 1, 0, StyleBytes(style)))
                               .Append(ListRecord({FactoryForm(Fields(1, 0, -1))}))
                               .Append(kNewPage);
    EXPECT_EQ(SavedDocument(document), golden);
}

TEST(Document, GroupOfSymbolsSavesLoadsAndLinksBackToTheSameDrawing) {
    TCADViewData document;
    BuildDrawing(document);
    const ByteVec saved = SavedDocument(document);

    TCADViewData read;
    Load(read, saved);
    // Writing what was read must reproduce the bytes exactly, so any field lost in reading shows
    // up here.
    EXPECT_EQ(SavedDocument(read), saved);

    ASSERT_EQ(read.GetElements().Count(), 5);
    ASSERT_EQ(read.GetLayers().Count(), 2);
    TElement* symbol = read.GetElements().GetItem(0);
    TLayer* symbols = read.GetLayers().GetItem(1);
    EXPECT_EQ(symbol->GetKind(), etElement);
    EXPECT_EQ(symbol->GetProperties().GetCount(), 2);
    ASSERT_EQ(symbol->GetChildren().Count(), 3);
    for (int i = 0; i < 3; ++i) {
        TElement* member = symbol->GetChildren().GetItem(i);
        // Members must be the same objects in the flat list and among the group's children, in the
        // saved order.
        EXPECT_EQ(member, read.GetElements().GetItem(i + 1));
        EXPECT_EQ(member->GetParent(), symbol);
        EXPECT_EQ(member->GetLayer(), symbols);
        EXPECT_EQ(member->GetDocument(), &read);
    }
    EXPECT_EQ(symbols->GetElements().Count(), 4);
    EXPECT_EQ(read.GetLayers().GetItem(0)->GetElements().Count(), 1);
    EXPECT_EQ(symbols->GetDocument(), &read);
    EXPECT_EQ(symbols->GetID(), 1);
    EXPECT_EQ(symbol->GetLabels().GetItem(0)->GetDocument(), &read);
    // The five elements got IDs 1 to 5, so the next ID after loading is 6.
    EXPECT_EQ(read.GetNextID(false), 6);
    EXPECT_EQ(read.GetPageWidth(), 420);
    EXPECT_TRUE(CADRectsEqual(read.GetRect(), document.GetRect()));
}

// Elements read with the same style bytes share one style; reading it keeps
// it shared, and a change through one element stays that element's own. A
// file, whose buffer style records straddle, reads the same as memory.
TEST(Document, ElementsWithTheSameStyleShareItUntilOneChangesIt) {
    TCADViewData document;
    BuildDrawing(document);
    TLayer* base = document.GetLayers().GetItem(0);
    for (int i = 0; i < 3000; ++i) {
        auto line = std::make_unique<TPolyLineGeometry>();
        // Each extra line starts at a different point, so its geometry differs while its style
        // matches the others.
        line->SetPointArray({{i * 1.0, 0, 0}, {10, 0, 0}});
        AddToDocument(document, base, Shape(document, std::move(line)));
    }
    const ByteVec saved = SavedDocument(document);
    const test::TempFolder folder("zor_shared_styles");
    const auto path = folder / "styles.bin";
    {
        io::FileStream file(path.string(), io::FileStream::Mode::Create);
        file.WriteBuffer(saved.data(), saved.size());
    }

    for (const bool fromFile : {false, true}) {
        SCOPED_TRACE(fromFile ? "file" : "memory");
        TCADViewData read;
        if (fromFile) {
            io::FileStream file(path.string(), io::FileStream::Mode::Read);
            read.LoadFromStream(file);
        } else {
            Load(read, saved);
        }
        const TElements& elements = read.GetElements();
        // Element 0 is the group, so the first shape is element 1. std::as_const picks the const
        // GetStyle, which reads the shared object without giving the element a style of its own.
        const TStyle* shared = std::as_const(*elements.GetItem(1)).GetStyle();
        ASSERT_NE(shared, nullptr);
        for (int i = 2; i < elements.Count(); ++i)
            ASSERT_EQ(std::as_const(*elements.GetItem(i)).GetStyle(), shared) << i;
        EXPECT_EQ(SavedDocument(read), saved);

        // The non-const GetStyle gives element 2 its own copy before the colour is set, so the
        // shared object keeps the old colour and element 3 still uses it.
        elements.GetItem(2)->GetStyle()->GetLineProperties().SetColor(0x00FF00);
        EXPECT_NE(std::as_const(*elements.GetItem(2)).GetStyle(), shared);
        EXPECT_EQ(shared->GetLineProperties().GetColor(), 0x336699);
        EXPECT_EQ(std::as_const(*elements.GetItem(3)).GetStyle(), shared);
        TCADViewData changed;
        Load(changed, saved);
        changed.GetElements().GetItem(2)->GetStyle()->GetLineProperties().SetColor(0x00FF00);
        // A fresh load changed the same way saves the same bytes, so the change is saved as
        // element 2's own style and nowhere else.
        EXPECT_EQ(SavedDocument(read), SavedDocument(changed));
        EXPECT_NE(SavedDocument(read), saved);
    }
    std::filesystem::remove(path);
}

// More styles take turns than the reader tries first, with some coming back
// after others: each element still gets the one style object of its colour,
// and the drawing saves as it was.
TEST(Document, StylesTakingTurnsAreSharedOnePerStyle) {
    TCADViewData document;
    TLayer* base = AddLayer(document, "base");
    const std::vector<std::int32_t> colors = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x03, 0x01, 0x06};
    for (int i = 0; i < 90; ++i) {
        auto line = std::make_unique<TPolyLineGeometry>();
        line->SetPointArray({{i * 1.0, 0, 0}, {10, 0, 0}});
        auto shape = Shape(document, std::move(line));
        // Nine entries holding six colours cycle over 90 lines, and 0x03, 0x01 and 0x06 come back
        // after other colours have been read.
        shape->GetStyle()->GetLineProperties().SetColor(colors[static_cast<std::size_t>(i) % colors.size()]);
        AddToDocument(document, base, std::move(shape));
    }
    const ByteVec saved = SavedDocument(document);

    TCADViewData read;
    Load(read, saved);
    std::map<std::int32_t, const TStyle*> byColor;
    for (const TElement* element : read.GetElements().Items()) {
        const TStyle* style = element->GetStyle();
        ASSERT_NE(style, nullptr);
        // emplace keeps the first style seen for a colour, so every later element of that colour
        // must point to that same object.
        const auto first = byColor.emplace(style->GetLineProperties().GetColor(), style).first;
        EXPECT_EQ(first->second, style) << "colour " << first->first;
    }
    EXPECT_EQ(byColor.size(), 6u);
    EXPECT_EQ(SavedDocument(read), saved);
}

// Records of different lengths one after another, the last ones where fewer
// bytes are left than the longest record kept: a record met before is the
// same style object, and each read ends where its record ends.
TEST(Document, TheStylePoolRecognisesRecordsUpToTheStreamsEnd) {
    TComplexStyle complex;
    complex.GetLineProperties().SetColor(0x10);
    TLineStyle line;
    line.GetLineProperties().SetColor(0x20);
    const ByteVec longer = StyleBytes(complex);
    const ByteVec shorter = StyleBytes(line);
    ASSERT_LT(shorter.size(), longer.size());
    struct Case {
        const char* what;
        std::vector<int> order;  // 0 the longer record, 1 the shorter
        std::vector<int> sameAs; // the read whose object this one is
    };
    // In sameAs, each read names the first read of the same record. For short, long, short, long
    // that gives 0, 1, 0, 1.
    const Case cases[] = {
        {"short last", {0, 1, 0, 1}, {0, 1, 0, 1}},
        {"short twice at the end", {0, 1, 1}, {0, 1, 1}},
        {"long after short", {1, 0, 1, 0}, {0, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        io::MemoryStream stream;
        std::vector<std::int64_t> ends;
        // ends records where each record stops, so each Read can be checked to consume exactly one
        // record.
        for (const int which : c.order) {
            const ByteVec& bytes = which == 0 ? longer : shorter;
            stream.WriteBuffer(bytes.data(), bytes.size());
            ends.push_back(stream.Position());
        }
        stream.Seek(0);
        TStylePool pool;
        std::vector<std::shared_ptr<const TStyle>> read;
        for (std::size_t i = 0; i < c.order.size(); ++i) {
            read.push_back(pool.Read(stream));
            ASSERT_NE(read.back(), nullptr);
            EXPECT_EQ(stream.Position(), ends[i]) << i;
            EXPECT_EQ(read.back(), read[static_cast<std::size_t>(c.sameAs[i])]) << i;
        }
        // The two different records never come back as one object.
        EXPECT_NE(read[0], read[1]);
    }
}

TEST(Document, OlderVersionsKeepTheFieldsTheyLack) {
    for (std::int32_t version = 1; version <= 5; ++version) {
        TCADViewData document;
        // Each field is preset to a value the file never holds, so a preset value that survives
        // shows the version lacks that field. Landscape is read as 0 from version 3 on, so true
        // survives only below it.
        document.SetPageWidth(1);
        document.SetPageHeight(2);
        document.SetPrintLandscape(true);
        document.SetPrinterPaperWidth(3);
        document.SetPrinterPaperHeight(4);
        document.SetPrintPaperSize(5);
        // Next ID 9 is read in every version.
        Load(document, DocumentRecord(version, 9, {}, kEmptyList));
        EXPECT_EQ(document.GetLoadedVersion(), version);
        EXPECT_EQ(document.GetNextID(false), 9);
        EXPECT_EQ(document.GetPageWidth(), version >= 2 ? 400 : 1);
        EXPECT_EQ(document.GetPageHeight(), version >= 2 ? 300 : 2);
        EXPECT_EQ(document.GetPrintLandscape(), version < 3);
        EXPECT_EQ(document.GetPrinterPaperWidth(), version >= 3 ? 420 : 3);
        EXPECT_EQ(document.GetPrinterPaperHeight(), version >= 3 ? 297.5 : 4);
        EXPECT_EQ(document.GetPrintPaperSize(), version >= 4 ? 8 : 5);
    }
}

// A damaged file still opens: its sizes are brought into range, not refused.
TEST(Document, PageAndPaperSizesOfADamagedFileOpenWithinRange) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    struct Case {
        double stored;
        double page; // its width and height
        double paper;
    };
    // A paper side is in tenths of a millimetre: ten times the page's at most.
    const Case cases[] = {
        {std::numeric_limits<double>::quiet_NaN(), 0, 0},
        {kInf, 0, 0},
        {-kInf, 0, 0},
        {1e300, 1e6, 1e7},
        {-1e300, -1e6, -1e7},
        {0, 0, 0},
        {123.5, 123.5, 123.5},
        {5e6, 1e6, 5e6},
    };
    // Traced: 1e300 clamps to 1e6 for the page and 1e7 for the paper. -1e300 clamps to -1e6 and
    // -1e7, keeping the sign. 5e6 clamps only the page and fits the paper limit, while 0 and 123.5
    // pass unchanged.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        RecordBytes r;
        r.Append(kDocumentGuid).I32(5).I32(1).I32(0).Append(kEmptyList);
        // The same value is written as page width, page height and printer paper width and height,
        // around a landscape byte of 0 and a paper size of 0.
        r.F64(c.stored).F64(c.stored).U8(0).F64(c.stored).F64(c.stored).I32(0);
        TCADViewData document;
        Load(document, r);
        // What is not a number opens as A4's side.
        const bool a4 = !std::isfinite(c.stored);
        EXPECT_EQ(document.GetPageWidth(), a4 ? 210 : c.page);
        EXPECT_EQ(document.GetPageHeight(), a4 ? 297 : c.page);
        EXPECT_EQ(document.GetPrinterPaperWidth(), a4 ? 210 : c.paper);
        EXPECT_EQ(document.GetPrinterPaperHeight(), a4 ? 297 : c.paper);
    }
}

// Loading into a drawing that fails must leave it, its elements and its bytes as they were.
class FailedLoad : public ::testing::Test {
protected:
    // Snapshots are taken before any failing load: the saved bytes and the exact element objects.
    void SetUp() override {
        BuildDrawing(document);
        before = SavedDocument(document);
        elements = document.GetElements().Items();
    }
    // Compares pointers, so a load that rebuilt equal elements would still fail; the group link of
    // element 1 is checked too.
    void ExpectUntouched(const std::string& why) {
        EXPECT_EQ(document.GetElements().Items(), elements) << why;
        EXPECT_EQ(document.GetElements().GetItem(1)->GetParent(), elements[0]) << why;
        EXPECT_EQ(SavedDocument(document), before) << why;
    }

    TCADViewData document;
    ByteVec before;
    std::vector<TElement*> elements;
};

TEST_F(FailedLoad, WrongGuidOrVersionGivesItsMessage) {
    const ByteVec empty = DocumentRecord(5, 1, {}, kEmptyList);
    ByteVec wrongGuid = empty;
    // Flipping one bit of the guid is enough for the file to be refused as not a document.
    wrongGuid[3] ^= 1;
    EXPECT_EQ(LoadError(document, wrongGuid), "Invalid ZOR CAD file.");
    EXPECT_EQ(LoadError(document, {}), "Invalid ZOR CAD file.");
    // Versions 0 and 6 give distinct messages for too old and too new.
    EXPECT_EQ(LoadError(document, DocumentRecord(0, 1, {}, kEmptyList)),
              "Cannot load older version of ZOR CAD file. Ver:0");
    EXPECT_EQ(LoadError(document, DocumentRecord(6, 1, {}, kEmptyList)), "Cannot load ZOR CAD file. Ver:6");
    ExpectUntouched("messages");
}

TEST_F(FailedLoad, EveryShortenedRecordFailsAndLeavesTheDrawing) {
    TCADViewData other;
    BuildDrawing(other);
    const ByteVec whole = SavedDocument(other);
    // Every prefix, the empty one included, must raise DamagedRecordError; any other exception
    // would escape LoadError and fail the test as well.
    for (std::size_t n = 0; n < whole.size(); ++n) {
        const ByteVec cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_NE(LoadError(document, cut), "no failure") << "cut at " << n;
    }
    ExpectUntouched("shortened records");
}

TEST_F(FailedLoad, HostileCountsFailAtOnce) {
    // Counts of 0x7FFFFFFF or -1 with no records behind them, and an element list whose record
    // starts with byte 9.
    const std::vector<ByteVec> hostile = {
        RecordBytes().Append(kDocumentGuid).I32(5).I32(1).I32(0x7FFFFFFF),
        RecordBytes().Append(kDocumentGuid).I32(5).I32(1).I32(-1),
        RecordBytes().Append(kDocumentGuid).I32(5).I32(1).I32(0).I32(0x7FFFFFFF).Append(kListGuid).I32(1),
        DocumentRecord(5, 1, {}, ListRecord({RecordBytes().U8(9).Append(ElementRecord({}))})),
    };
    // rfind from position 0 is a prefix test, so each message must start with Damaged.
    for (const auto& bytes : hostile)
        EXPECT_EQ(LoadError(document, bytes).rfind("Damaged", 0), 0u);
    ExpectUntouched("hostile counts");
}

TEST(DocumentLinking, ReferencesFromTheFileAreCheckedBeforeTheyAreTaken) {
    // Traced by list position: 0 and 1 get no layer. 2 (ID 3) keeps ID 4 as its parent while 3 (ID
    // 4) loses its link back, so no cycle forms. 4 and 5 get no parent. 6 repeats ID 1, and 7
    // links to the first element with ID 1, at position 0.
    std::vector<ByteVec> forms = {
        FactoryForm(Fields(1, 5, -1)),                                // layer beyond the list
        FactoryForm(Fields(2, -7, -1)),                               // negative layer
        FactoryForm(Fields(3, 0, 4)),                                 // 3 and 4 name each other as parent
        FactoryForm(Fields(4, 0, 3)),   FactoryForm(Fields(5, 0, 5)), // its own parent
        FactoryForm(Fields(6, 0, 99)),                                // a parent that is not there
        FactoryForm(Fields(1, 1, -1)),                                // a second ID 1: linking takes the first
        FactoryForm(Fields(7, 1, 1)),
    };
    // A chain of parents deeper than groups may nest.
    const int chainStart = 100;
    // kMaxElementNesting + 4 elements each name the one before as parent, so without a limit the
    // chain would reach depth kMaxElementNesting + 3.
    for (int i = 0; i <= kMaxElementNesting + 3; ++i)
        forms.push_back(FactoryForm(Fields(chainStart + i, 0, i == 0 ? -1 : chainStart + i - 1)));
    TCADViewData document;
    Load(document,
         DocumentRecord(5, 500, {LayerRecord("0", 1, 1, 1, 0), LayerRecord("1", 1, 1, 1, 0)}, ListRecord(forms)));
    const TElements& list = document.GetElements();
    EXPECT_EQ(list.GetItem(0)->GetLayer(), nullptr);
    EXPECT_EQ(list.GetItem(1)->GetLayer(), nullptr);
    EXPECT_TRUE(IsCADRectEmpty(document.GetRect()));

    TElement* three = list.GetItem(2);
    TElement* four = list.GetItem(3);
    EXPECT_EQ(three->GetParent(), four);
    EXPECT_EQ(four->GetParent(), nullptr);
    EXPECT_EQ(list.GetItem(4)->GetParent(), nullptr);
    EXPECT_EQ(list.GetItem(5)->GetParent(), nullptr);
    EXPECT_EQ(list.GetItem(7)->GetParent(), list.GetItem(0));
    EXPECT_FALSE(list.GetItem(2)->GetLockWidth());

    int deepest = 0;
    for (const TElement* member : list.Items()) {
        int depth = 0;
        // The walk ends only because loading broke every cycle; depth counts the parent links
        // above each element.
        for (const TElement* e = member; e->GetParent(); e = e->GetParent())
            ++depth;
        deepest = std::max(deepest, depth);
    }
    EXPECT_EQ(deepest, kMaxElementNesting);
    // What cannot be placed is kept, and saved without a layer.
    const ByteVec saved = SavedDocument(document);
    TCADViewData again;
    Load(again, saved);
    EXPECT_EQ(again.GetElements().Count(), list.Count());
    // Element 0 had no layer after linking, so it is saved with layer -1 rather than the
    // out-of-range 5.
    EXPECT_EQ(again.GetElements().GetItem(0)->GetLayerID(), -1);
}

TEST(DocumentLayers, ALayerStyleOfAnotherKindBecomesAComplexStyleWithItsLineSettings) {
    TLineStyle line;
    line.GetLineProperties().SetColor(0x123456);
    line.GetLineProperties().SetWidth(3);
    TCADViewData document;
    // The flags give capture off, visible on, printed off and use-default on, and the layer style
    // is a line style rather than a complex one.
    Load(document, DocumentRecord(5, 1, {LayerRecord("lines", 0, 1, 0, 1, StyleBytes(line))}, kEmptyList));
    ASSERT_EQ(document.GetLayers().Count(), 1);
    const TLayer& layer = *document.GetLayers().GetItem(0);
    EXPECT_EQ(layer.GetName(), "lines");
    EXPECT_FALSE(layer.GetCapture());
    EXPECT_TRUE(layer.GetVisible());
    EXPECT_FALSE(layer.GetPrinted());
    EXPECT_TRUE(layer.GetUseDefaultStyle());
    EXPECT_EQ(layer.GetDefaultStyle().StyleType(), ComplexStyleKind);
    EXPECT_EQ(layer.GetDefaultStyle().GetLineProperties().GetColor(), 0x123456);
    EXPECT_EQ(layer.GetDefaultStyle().GetLineProperties().GetWidth(), 3);
}

TEST(DocumentRect, UnitesVisibleLayersFromTheOrigin) {
    TCADViewData document;
    TLayer* layer = AddLayer(document, "0");
    TLayer* hidden = AddLayer(document, "1");
    hidden->SetVisible(false);
    auto rect = std::make_unique<TRectangleGeometry>();
    rect->SetPointArray({{105, 95, 0}, {5, 0, 0}, {0, 5, 0}});
    AddToDocument(document, layer, Shape(document, std::move(rect)));
    auto far = std::make_unique<TPolyLineGeometry>();
    far->SetPointArray({{-1000, -1000, 0}, {1, 1, 0}});
    AddToDocument(document, hidden, Shape(document, std::move(far)));
    // The rectangle's corners are (105, 95), (110, 95) and (105, 100); united from the origin they
    // give left 0, top 100, right 110 and bottom 0. The hidden layer's line at (-1000, -1000)
    // would otherwise pull left and bottom out.
    EXPECT_TRUE(CADRectsEqual(document.GetRect(), MakeCADRect(0, 100, 110, 0)));
}

TEST(DocumentIDs, NextIDAdvancesOnlyWhenAsked) {
    TCADViewData document;
    EXPECT_EQ(document.GetNextID(false), 1);
    EXPECT_EQ(document.GetNextID(false), 1);
    // Asking to advance returns the current ID and then moves past it.
    EXPECT_EQ(document.GetNextID(true), 1);
    EXPECT_EQ(document.GetNextID(false), 2);
}

TEST(DocumentIDs, RepeatedIDsFromAFileAreRenumberedAndNewIDsAreFree) {
    // Two elements share ID 5, and the stored next ID 3 is below the IDs in use.
    const ByteVec bytes = DocumentRecord(
        5, 3, {LayerRecord("0", 1, 1, 1, 0)},
        ListRecord({FactoryForm(Fields(5, 0, -1)), FactoryForm(Fields(5, 0, -1)), FactoryForm(Fields(7, 0, -1))}));
    TCADViewData document;
    Load(document, bytes);
    const TElements& elements = document.GetElements();
    EXPECT_EQ(elements.GetItem(0)->GetID(), 5);
    // The repeat is renumbered to 8, one past the largest ID 7, and the next ID moves on to 9. The
    // first holder keeps 5 and is the one found.
    EXPECT_EQ(elements.GetItem(1)->GetID(), 8);
    EXPECT_EQ(elements.GetItem(2)->GetID(), 7);
    EXPECT_EQ(document.FindElement(5), elements.GetItem(0));
    EXPECT_EQ(document.GetNextID(false), 9);
}

TEST(DocumentIDs, IDsFarFromTheCountLinkAndAreFoundAsDenseOnesAre) {
    constexpr std::int32_t top = std::numeric_limits<std::int32_t>::max();
    // IDs are spread over the int32 range, negatives included, and each is parented by the one
    // before it, so lookup cannot depend on IDs lying near the element count.
    const ByteVec bytes = DocumentRecord(
        5, 3, {LayerRecord("0", 1, 1, 1, 0)},
        ListRecord({FactoryForm(Fields(top, 0, -1)), FactoryForm(Fields(-5, 0, top)),
                    FactoryForm(Fields(2'000'000'000, 0, -5)), FactoryForm(Fields(3, 0, 2'000'000'000))}));
    TCADViewData document;
    Load(document, bytes);
    const TElements& elements = document.GetElements();
    ASSERT_EQ(elements.Count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(document.FindElement(elements.GetItem(i)->GetID()), elements.GetItem(i));
    EXPECT_EQ(elements.GetItem(1)->GetParent(), elements.GetItem(0));
    EXPECT_EQ(elements.GetItem(2)->GetParent(), elements.GetItem(1));
    EXPECT_EQ(elements.GetItem(3)->GetParent(), elements.GetItem(2));
    // An ID between those in use that no element holds is not found.
    EXPECT_EQ(document.FindElement(4), nullptr);
}

TEST(DocumentIDs, NewElementsStepOverIDsInUseAboveNextIDWhenTheLargestIDIsTaken) {
    constexpr std::int32_t top = std::numeric_limits<std::int32_t>::max();
    // The largest ID is taken, so a new ID cannot come from above it. Starting at the stored next
    // ID 5, new elements take 5, skip 6 because it is in use, then take 7 and 8.
    const ByteVec bytes = DocumentRecord(5, 5, {LayerRecord("0", 1, 1, 1, 0)},
                                         ListRecord({FactoryForm(Fields(top, 0, -1)), FactoryForm(Fields(6, 0, -1))}));
    TCADViewData document;
    Load(document, bytes);
    TLayer* layer = document.GetLayers().GetItem(0);
    std::vector<std::int32_t> ids;
    for (int i = 0; i < 3; ++i)
        ids.push_back(AddToDocument(document, layer, std::make_unique<TElement>(&document))->GetID());
    EXPECT_EQ(ids, (std::vector<std::int32_t>{5, 7, 8}));

    // Keeping the largest ID runs NextID on without overflow.
    TCADViewData kept;
    auto element = std::make_unique<TElement>(&kept);
    element->SetID(top);
    // keepID inserts the element with ID INT32_MAX unchanged, and the next new ID is then 1 rather
    // than a value past the maximum.
    kept.InsertElement(std::move(element), TElementPlace{.keepID = true});
    EXPECT_EQ(AddToDocument(kept, nullptr, std::make_unique<TElement>(&kept))->GetID(), 1);
}

TEST(DocumentGrids, AGridStoredBeforeAGroupListsNoneOfTheMembersItCannotList) {
    TCADViewData document;
    TLayer* layer = AddLayer(document, "0");
    // The grid is added first, so it comes before the group in the element list and in the file.
    auto* grid =
        static_cast<TGridElement*>(AddToDocument(document, layer, ElementFactory().CreateElement(etGrid, &document)));
    auto symbol = ElementFactory().CreateElement(etElement, &document);
    symbol->SetShowInDetailList(true);
    TElement* group = AddToDocument(document, layer, std::move(symbol));
    auto shape = std::make_unique<TElement>(&document);
    shape->SetShowInDetailList(true);
    AddToDocument(document, layer, std::move(shape), group);
    // Only the top-level group is a row; its member shape is not listed even though it asks to be
    // shown.
    ASSERT_EQ(grid->GetRows().Items(), std::vector<TElement*>{group});

    TCADViewData loaded;
    Load(loaded, SavedDocument(document));
    const auto* loadedGrid = static_cast<const TGridElement*>(loaded.GetElements().GetItem(0));
    // After loading, the grid still lists the group even though the group was read after it.
    EXPECT_EQ(loadedGrid->GetRows().Items(), std::vector<TElement*>{loaded.GetElements().GetItem(1)});
}

// A parts-list grid stand-in that counts its rebuilds.
class TCountingGrid : public TElement {
public:
    // The counters are static, so tests can read them without a pointer to the grid the factory
    // made; Grids resets them before each test.
    static inline int rows = 0;
    static inline int layouts = 0;
    static inline ITextMeasurer* lastView = nullptr;
    static inline bool failLink = false;
    explicit TCountingGrid(IElementOwner* document) : TElement(document, etGrid) {}
    // UpdateRows and UpdateLayout only count, so the tests can see how often the document asks a
    // grid to rebuild.
    void UpdateRows() override { ++rows; }
    void UpdateLayout(ITextMeasurer* view) override {
        ++layouts;
        lastView = view;
    }
    // Checks that the linker handed in works on this element's own document; failLink makes
    // linking throw, for the failed-load test.
    void LinkReferences(const TElementLinker& linker) override {
        EXPECT_EQ(linker.GetDocument(), GetDocument());
        if (failLink)
            throw std::runtime_error("cannot link");
    }
};

class TFakeView : public ITextMeasurer, public IDocumentEditService {
public:
    // Both interfaces live in one object. The document reaches text measuring through
    // GetTextMeasurer, which returns this same object, so lastView shows which view a layout used.
    double GetDisplayScale() const override { return 1; }
    TPoint MeasureText(const TCADFont&, const std::string&) override { return {}; }
    double PixelsToWorld(std::int32_t pixels) const override { return pixels / 4.0; }
    ITextMeasurer* GetTextMeasurer() override { return this; }
};

class Grids : public ::testing::Test {
protected:
    void SetUp() override {
        // Register returns the creator it replaces, which is kept here so TearDown can put it back
        // for the tests that follow.
        previous_ = ElementFactory().Register(
            etGrid, [](IElementOwner* d) -> std::unique_ptr<TElement> { return std::make_unique<TCountingGrid>(d); });
        TCountingGrid::rows = TCountingGrid::layouts = 0;
        TCountingGrid::lastView = nullptr;
        TCountingGrid::failLink = false;
    }
    void TearDown() override { ElementFactory().Register(etGrid, previous_); }

private:
    TElementFactory::TCreator previous_ = nullptr;
};

TEST_F(Grids, ListedKindsComingOrGoingRebuildTheGridsAndEveryElementsChangeDoes) {
    TFakeView view;
    TCADViewData document;
    document.SetEditService(&view);
    TLayer* layer = AddLayer(document, "0");
    // A grid coming is laid out for this drawing at once: it may bring another's cells.
    AddToDocument(document, layer, ElementFactory().CreateElement(etGrid, &document));
    EXPECT_EQ(TCountingGrid::rows, 1);
    EXPECT_EQ(TCountingGrid::layouts, 1);
    TCountingGrid::rows = TCountingGrid::layouts = 0;

    // Adding the top-level shape and then calling its Changed each rebuild the rows and the layout
    // once, with the edit service's measurer as the view.
    TElement* shape = AddToDocument(document, layer, std::make_unique<TElement>(&document));
    EXPECT_EQ(TCountingGrid::rows, 1);
    shape->Changed();
    EXPECT_EQ(TCountingGrid::rows, 2);
    EXPECT_EQ(TCountingGrid::layouts, 2);
    EXPECT_EQ(TCountingGrid::lastView, &view);

    // Every kind a grid can list, coming and going; labels are never listed.
    int expected = 2;
    // Each listed kind rebuilds once when added and once when erased, so expected grows by two per
    // kind.
    for (const std::uint8_t kind : {etElement, etConnector, etConnectorSocket}) {
        TElement* added = AddToDocument(document, layer, ElementFactory().CreateElement(kind, &document));
        EXPECT_EQ(TCountingGrid::rows, ++expected) << int(kind);
        document.EraseElement(added);
        EXPECT_EQ(TCountingGrid::rows, ++expected) << int(kind);
    }
    // A label coming and going leaves the count where it was.
    TElement* label = AddToDocument(document, layer, ElementFactory().CreateElement(etLabel, &document));
    document.EraseElement(label);
    EXPECT_EQ(TCountingGrid::rows, expected);

    // Plain shapes and connectors inside a group are never listed: they rebuild nothing.
    TElement* group = AddToDocument(document, layer, ElementFactory().CreateElement(etElement, &document));
    ++expected;
    AddToDocument(document, layer, std::make_unique<TElement>(&document), group);
    AddToDocument(document, layer, ElementFactory().CreateElement(etConnector, &document), group);
    EXPECT_EQ(TCountingGrid::rows, expected);
    AddToDocument(document, layer, ElementFactory().CreateElement(etElement, &document), group);
    EXPECT_EQ(TCountingGrid::rows, expected + 1);
}

TEST_F(Grids, LoadingLinksGridsOnceAndHooksEveryElementToTheLoadedDocument) {
    ElementFields symbol = Fields(1, 0, -1, etElement);
    // The two symbols share ID 1, so loading renumbers the second one; the grid comes first in the
    // list.
    const ByteVec bytes = DocumentRecord(5, 4, {LayerRecord("0", 1, 1, 1, 0)},
                                         ListRecord({FactoryForm(Fields(2, 0, -1, etGrid)), FactoryForm(symbol),
                                                     FactoryForm(symbol), FactoryForm(Fields(3, 0, -1))}));
    TFakeView view;
    TCADViewData document;
    document.SetEditService(&view);
    Load(document, bytes);
    // Linking rebuilds the grid's rows once and lays nothing out during the load.
    EXPECT_EQ(TCountingGrid::rows, 1);
    EXPECT_EQ(TCountingGrid::layouts, 0);
    // Element 3 is the plain shape; its change reaching the grid with the document's view shows
    // the loaded element is hooked to this document.
    document.GetElements().GetItem(3)->Changed();
    EXPECT_EQ(TCountingGrid::rows, 2);
    EXPECT_EQ(TCountingGrid::lastView, &view);
}

} // namespace

namespace {

TEST_F(Grids, AKindThatCannotLinkFailsTheLoadAndTheDrawingStaysAsItWas) {
    TCADViewData document;
    BuildDrawing(document);
    const ByteVec before = SavedDocument(document);
    const std::vector<TElement*> elements = document.GetElements().Items();
    const ByteVec bytes =
        DocumentRecord(5, 4, {LayerRecord("0", 1, 1, 1, 0)},
                       ListRecord({FactoryForm(Fields(1, 0, -1)), FactoryForm(Fields(2, 0, -1, etGrid))}));
    TCountingGrid::failLink = true;
    io::MemoryStream stream(bytes);
    // The runtime_error from linking is not a DamagedRecordError, so it is checked here rather
    // than through LoadError. The drawing, the four elements on its symbol layer and its bytes
    // must all be as before.
    EXPECT_THROW(document.LoadFromStream(stream), std::runtime_error);
    EXPECT_EQ(document.GetElements().Items(), elements);
    EXPECT_EQ(document.GetLayers().GetItem(1)->GetElements().Count(), 4);
    EXPECT_EQ(SavedDocument(document), before);
}

} // namespace
