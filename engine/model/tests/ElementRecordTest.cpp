/*
 * Tests how elements are read from and written to their stream records, using expected bytes built
 * field by field with ElementRecord. Each version from 0 to 6 is read with distinctive values, and
 * fields missing from older versions must take defaults. Writing always produces version 6, with
 * the layer and parent references refreshed. Damaged input is refused: newer versions, records cut
 * short, labels nested too deep, and list counts larger than the bytes that remain. Kinds
 * registered through TailKindTest cover the factory path, tails that fail on load, and parts that
 * cannot be written: these fall back to defaults while the record stays whole and the bytes around
 * it stay untouched. A failing stream, by contrast, must raise its error.
 */
#include "support/TempFolder.h"
#include "ElementRecordBytes.h"
#include "support/FailingStream.h"
#include "GeometryRecords.h"

#include "io/FileStream.h"
#include "model/document/Layer.h"
#include "model/geometry/CollectionGeometry.h"
#include "model/records/CustomProperties.h"
#include "model/styles/LineStyle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

using namespace zor;
using namespace zor::test;

namespace {

ByteVec PropertiesBytes(const TCustomProperties& properties) {
    io::MemoryStream stream;
    properties.SaveToStream(stream);
    return stream.Bytes();
}

// One string property, so the reader's property count can be checked as 1.
ByteVec OneProperty() {
    TCustomProperties properties;
    properties.SetValue("Code", com::Variant::FromUtf8("V1"));
    return PropertiesBytes(properties);
}

// The colour is checked again after reading, which shows the style record was really parsed.
ByteVec LineStyleBytes() {
    TLineStyle style;
    style.GetLineProperties().SetColor(0x0000FF);
    return StyleBytes(style);
}

const TCADArrayPoint kRect = {{10, 20, 0}, {5, 0, 0}, {0, 2, 0}};

// Distinctive values in every field, so a field read from the wrong place shows.
ElementFields Distinctive(std::int32_t version) {
    ElementFields f;
    f.id = 42;
    f.kind = etElement;
    // The geometry record uses the same version as the element around it.
    f.geometry = Record{version, {}}.simple(gtRectangle, kRect).v;
    f.style = LineStyleBytes();
    f.properties = OneProperty();
    // A label whose parentID equals the outer id 42, stored in factory form inside the label list.
    ElementFields label;
    label.name = "label";
    label.parentID = 42;
    f.labels = ListRecord({FactoryForm(label)});
    f.spare1 = 7;
    f.showInDetailList = 1;
    f.points = {{1, 2, 3}, {-4, 5, 0}};
    f.layerID = 3;
    f.capture = 0;
    f.visible = 1;
    f.spare2 = 9;
    f.parentID = 17;
    f.lockWidth = 1;
    f.lockHeight = 0;
    f.angle = 0.5;
    // A non-ASCII name checks that the string round-trips multi-byte text.
    f.name = "阀门 1";
    return f;
}

std::unique_ptr<TElement> ReadElement(const ByteVec& bytes) {
    io::MemoryStream stream(bytes);
    auto element = std::make_unique<TElement>();
    element->LoadFromStream(stream);
    // A misaligned read that happened to parse would still leave bytes over, so this check catches
    // it.
    EXPECT_EQ(stream.Position(), stream.Size()) << "record not read to its end";
    return element;
}

class ElementVersions : public ::testing::TestWithParam<std::int32_t> {};

TEST_P(ElementVersions, ReadsTheFieldsItsVersionHasAndDefaultsTheOthers) {
    const std::int32_t v = GetParam();
    const auto e = ReadElement(ElementRecord(Distinctive(v), v));

    EXPECT_EQ(e->GetLoadedVersion(), v);
    // The id is only stored from version 6 on; older records leave it at -1.
    EXPECT_EQ(e->GetID(), v > 5 ? 42 : -1);
    EXPECT_EQ(e->GetKind(), etElement);
    ASSERT_NE(e->GetGeometry(), nullptr);
    ASSERT_EQ(e->GetGeometry()->GeometryType(), gtRectangle);
    EXPECT_EQ(static_cast<TRectangleGeometry*>(e->GetGeometry())->GetPointArray().size(), 3u);
    ASSERT_NE(e->GetStyle(), nullptr);
    EXPECT_EQ(e->GetStyle()->GetLineProperties().GetColor(), 0x0000FF);
    EXPECT_EQ(e->GetProperties().GetCount(), 1);
    ASSERT_EQ(e->GetLabels().Count(), 1);
    // Reading sets each label's parent to the element that holds it.
    EXPECT_EQ(e->GetLabels().GetItem(0)->GetParent(), e.get());
    EXPECT_EQ(e->GetSpare1(), 7);
    // Version 0 has neither this flag nor connection points, so the flag stays false and the point
    // count stays 0.
    EXPECT_EQ(e->GetShowInDetailList(), v > 0);
    EXPECT_EQ(e->GetConnectionPoints().GetCount(), v > 0 ? 2 : 0);
    EXPECT_EQ(e->GetLayerID(), 3);
    EXPECT_FALSE(e->GetCapture());
    EXPECT_TRUE(e->GetVisible());
    EXPECT_EQ(e->GetSpare2(), 9);
    EXPECT_EQ(e->GetParentID(), 17);
    EXPECT_TRUE(e->GetLockWidth());
    // Versions before 2 store neither lock flag, and the reader then sets both to true. That is
    // why lockWidth reads true in every version, while lockHeight, stored as 0, reads true only
    // below version 2.
    EXPECT_EQ(e->GetLockHeight(), v < 2);
    EXPECT_EQ(e->GetAngle(), v >= 3 ? 0.5 : 0.0);
    EXPECT_EQ(e->GetName(), v >= 4 ? "阀门 1" : "");
}

// Range(0, 7) covers versions 0 through 6.
INSTANTIATE_TEST_SUITE_P(Versions, ElementVersions, ::testing::Range(0, 7));

TEST(ElementRecord, NewPlainElementIsWrittenAsVersion6WithItsCreationValues) {
    const ByteVec golden = ElementRecord(ElementFields{});
    EXPECT_EQ(SavedElement(TElement()), golden);
    // GUID 16 + version 4 + id 4 + three one-byte fields + empty properties 40 + empty list 24 +
    // spare, flag and point count 6 + layer to parent 11 + locks 2 + angle 8 + an empty name's 4 =
    // 122 bytes.
    EXPECT_EQ(golden.size(), 16u + 4 + 4 + 1 + 1 + 1 + 40 + 24 + 1 + 1 + 4 + 4 + 1 + 1 + 1 + 4 + 1 + 1 + 8 + 4);
}

TEST(ElementRecord, Version6RecordReadsAndWritesBackByteForByte) {
    ElementFields f = Distinctive(6);
    f.layerID = -1; // refreshed from the layer, and there is none
    f.parentID = -1;
    const ByteVec bytes = ElementRecord(f);
    EXPECT_EQ(SavedElement(*ReadElement(bytes)), bytes);
}

// Saving writes layerID as the layer's index (layer1 is index 1) and parentID as the parent's id,
// whatever the fields held before.
TEST(ElementRecord, WritingRefreshesLayerAndParentReferences) {
    TCADViewData document;
    auto* layer0 = new TLayer(&document);
    auto* layer1 = new TLayer(&document);
    document.GetLayers().Add(layer0);
    document.GetLayers().Add(layer1);
    TElement parent(&document);
    parent.SetID(12);
    TElement child(&document);
    child.SetParent(&parent);
    child.SetLayer(layer1);
    ElementFields f;
    f.layerID = 1;
    f.parentID = 12;
    EXPECT_EQ(SavedElement(child), ElementRecord(f));
    // Saving also stores the refreshed references on the element itself.
    EXPECT_EQ(child.GetLayerID(), 1);
    EXPECT_EQ(child.GetParentID(), 12);
}

TEST(ElementRecord, NewerVersionsAndRecordsCutShortAreDamaged) {
    ElementFields f = Distinctive(6);
    ByteVec newer = ElementRecord(f);
    // Byte 16 is the first byte of the version, right after the 16-byte GUID, so this turns
    // version 6 into 7.
    newer[16] = 7;
    io::MemoryStream stream(newer);
    TElement e;
    EXPECT_THROW(e.LoadFromStream(stream), io::DamagedRecordError);

    const ByteVec whole = ElementRecord(f);
    // Every proper prefix, including the empty one, must throw rather than yield a partial
    // element.
    for (std::size_t n = 0; n < whole.size(); ++n) {
        io::MemoryStream cut(ByteVec(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n)));
        TElement element;
        EXPECT_THROW(element.LoadFromStream(cut), io::StreamError) << "cut at " << n;
    }
}

// An element whose labels nest `levels` deep.
ByteVec NestedLabels(int levels) {
    // Level 0 is a plain element; each pass wraps the previous one as the only label of a new
    // element.
    ElementFields f;
    for (int i = 0; i < levels; ++i) {
        ElementFields outer;
        outer.labels = ListRecord({FactoryForm(f)});
        f = outer;
    }
    return ElementRecord(f);
}

TEST(ElementRecord, LabelsNestUpToTheLimit) {
    // Exactly kMaxElementNesting levels still read; one more is damaged.
    EXPECT_NO_THROW(ReadElement(NestedLabels(kMaxElementNesting)));
    io::MemoryStream deeper(NestedLabels(kMaxElementNesting + 1));
    TElement e;
    EXPECT_THROW(e.LoadFromStream(deeper), io::DamagedRecordError);
    // Far deeper than the limit: refused without exhausting the stack.
    io::MemoryStream hostile(NestedLabels(300));
    EXPECT_THROW(e.LoadFromStream(hostile), io::DamagedRecordError);
}

// Building kMaxElementNesting + 5 levels in memory must write a record that reads back at the
// limit, with the deeper labels dropped.
TEST(ElementRecord, LabelsTooDeepToReadBackAreWrittenAsNone) {
    TElement top;
    TElement* e = &top;
    for (int i = 0; i < kMaxElementNesting + 5; ++i) {
        auto* label = new TElement;
        e->GetLabels().Add(label);
        e = label;
    }
    const ByteVec bytes = SavedElement(top);
    const auto read = ReadElement(bytes);
    int depth = 0;
    for (const TElement* l = read.get(); l->GetLabels().Count() > 0; l = l->GetLabels().GetItem(0))
        ++depth;
    EXPECT_EQ(depth, kMaxElementNesting);
}

TEST(ElementList, EmptyListIsCountGuidAndVersion) {
    io::MemoryStream stream;
    TElements().SaveToStream(stream);
    EXPECT_EQ(stream.Bytes(), RecordBytes().I32(0).Append(kListGuid).I32(1).bytes);
}

// Without a GUID, the count is followed directly by version-0 records with no kind byte. A kind a
// plain element cannot hold is read back as etGeometry, and the version-0 record carries no name.
TEST(ElementList, ListWithoutGuidHoldsBareRecordsOfPlainElements) {
    ElementFields symbol;
    symbol.kind = etElement;
    symbol.name = "ignored in version 0";
    ElementFields connector;
    connector.kind = etConnector; // a plain element cannot take it
    const ByteVec bytes = RecordBytes().I32(2).Append(ElementRecord(symbol, 0)).Append(ElementRecord(connector, 0));
    io::MemoryStream stream(bytes);
    TElements list;
    list.LoadFromStream(stream);
    EXPECT_EQ(stream.Position(), stream.Size());
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetItem(0)->GetKind(), etElement);
    EXPECT_EQ(list.GetItem(1)->GetKind(), etGeometry);
    for (TElement* e : list.Items())
        delete e;
}

TEST(ElementList, CountsBeyondTheRemainingBytesAreDamaged) {
    // The count is checked against the single byte left, so 1, INT32 max and -1 all fail, and the
    // list stays empty.
    for (const std::int64_t count : {1LL, 1000LL, 0x7FFFFFFFLL, -1LL}) {
        io::MemoryStream stream(RecordBytes().I32(count).Append(kListGuid).I32(1).U8(0));
        TElements list;
        EXPECT_THROW(list.LoadFromStream(stream), io::DamagedRecordError) << count;
        EXPECT_EQ(list.Count(), 0);
    }
}

using TailKind = TailKindTest;

TEST_F(TailKind, FactoryMakesTheRegisteredClassAndRefusesKindsWithoutOne) {
    ElementFields f;
    f.kind = etConnector;
    f.tail = TailBytes("tail");
    io::MemoryStream stream(ListRecord({FactoryForm(f)}));
    TElements list;
    list.LoadFromStream(stream);
    ASSERT_EQ(list.Count(), 1);
    auto* read = dynamic_cast<TTailElement*>(list.GetItem(0));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->text, "tail");
    EXPECT_EQ(read->GetKind(), etConnector);
    delete read;
    list.Clear();

    // Kinds 8 and 255 have no registered creator, so the list refuses them as damaged.
    for (const std::uint8_t kind : {std::uint8_t{8}, std::uint8_t{255}}) {
        ElementFields other;
        other.kind = kind;
        ByteVec form = FactoryForm(other);
        io::MemoryStream bad(ListRecord({form}));
        EXPECT_THROW(list.LoadFromStream(bad), io::DamagedRecordError) << int(kind);
    }
}

// The refused tail is read in full before LoadTail throws, so the list stays aligned: the third
// element still loads and the stream ends exactly at its size.
TEST_F(TailKind, RefusedTailLeavesOnlyThatElementOut) {
    ElementFields first, refused, last;
    first.id = 1;
    refused.id = 2;
    refused.kind = etConnector;
    refused.tail = TailBytes("refused");
    last.id = 3;
    TTailElement::refuseOnLoad = true;
    io::MemoryStream stream(ListRecord({FactoryForm(first), FactoryForm(refused), FactoryForm(last)}));
    TElements list;
    list.LoadFromStream(stream);
    EXPECT_EQ(stream.Position(), stream.Size());
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetItem(0)->GetID(), 1);
    EXPECT_EQ(list.GetItem(1)->GetID(), 3);
    for (TElement* e : list.Items())
        delete e;
}

// An element whose geometry, properties and tail cannot be stored.
void MakeUnstorable(TTailElement& e) {
    e.text = "cannot";
    TTailElement::failOnSave = true;
    // Geometries nested beyond what a record can carry.
    auto geometry = std::make_unique<TGeometries>();
    TGeometries* inner = geometry.get();
    // Adds kMaxGeometryNesting + 2 levels below the top collection, past what a record can carry.
    for (int i = 0; i <= kMaxGeometryNesting + 1; ++i) {
        std::unique_ptr<TGeometry> next = std::make_unique<TGeometries>();
        TGeometries* nextInner = static_cast<TGeometries*>(next.get());
        inner->Add(next);
        inner = nextInner;
    }
    e.SetGeometry(std::move(geometry));
    // A 64-bit integer has no stored form of its own; it is kept as a real,
    // and the list beside the parts that fall back is written whole.
    e.GetProperties().SetValue("Code", com::Variant::FromUtf8("V1"));
    e.GetProperties().SetValue("Big", com::Variant::FromInt64(5'000'000'000));
}

// The expected fallback: no geometry, the default tail text "new", and the properties rewritten
// with a count of 2. The 4-byte count is dropped from the empty record and replaced, and "Big" is
// stored as the real 5e9.
ByteVec UnstorableRecord() {
    ElementFields f;
    f.kind = etConnector;
    f.properties = RecordBytes()
                       .Append(ByteVec(kEmptyProperties.begin(), kEmptyProperties.end() - 4))
                       .I32(2)
                       .Str("Code")
                       .U8(4)
                       .Str("V1")
                       .Raw({1, 1, 1})
                       .Str("Big")
                       .U8(3)
                       .F64(5e9)
                       .Raw({1, 1, 1});
    f.tail = TailBytes("new");
    return ElementRecord(f);
}

TEST_F(TailKind, PartsThatCannotBeWrittenAreWrittenAsDefaultsAndTheRecordStaysWhole) {
    TTailElement e(nullptr);
    MakeUnstorable(e);
    EXPECT_EQ(SavedElement(e), UnstorableRecord());
}

// Written after other bytes, a failed part is cut off without what came
// before; written over older bytes, it leaves none of its own behind and the
// older bytes beyond the record stay. In memory and in a file alike.
TEST_F(TailKind, FailedPartsLeaveTheBytesAroundTheRecordAsTheyWere) {
    TTailElement e(nullptr);
    MakeUnstorable(e);
    const ByteVec record = UnstorableRecord();
    // Writing starts after 5 bytes of 0xAB; in the second run, the older bytes are 9 longer than
    // the record, so 9 of them must remain after it.
    const ByteVec prefix(5, 0xAB);
    const ByteVec older(record.size() + 9, 0xCD);
    ByteVec appended = prefix;
    appended.insert(appended.end(), record.begin(), record.end());
    ByteVec overwritten = record;
    overwritten.insert(overwritten.end(), 9, 0xCD);

    const test::TempFolder folder("zor_element_record");
    const auto path = folder / "record.bin";
    for (const auto& [start, expected] : {std::pair{prefix, appended}, std::pair{older, overwritten}}) {
        io::MemoryStream memory(start);
        // Only the prefix run starts writing at offset 5; the overwrite run starts at 0.
        memory.Seek(start == prefix ? 5 : 0);
        e.SaveToStream(memory);
        EXPECT_EQ(memory.Bytes(), expected);
        {
            io::FileStream file(path.string(), io::FileStream::Mode::Create);
            file.WriteBuffer(start.data(), start.size());
            file.Seek(start == prefix ? 5 : 0);
            e.SaveToStream(file);
        }
        io::FileStream file(path.string(), io::FileStream::Mode::Read);
        ByteVec written(static_cast<std::size_t>(file.Size()));
        file.ReadBuffer(written.data(), written.size());
        EXPECT_EQ(written, expected);
    }
    std::filesystem::remove(path);
}

// Unlike the parts above, a stream that fails is not replaced by defaults: cutting the write off
// every 7 bytes, from 0 up to the record size, must always throw StreamWriteError.
TEST(ElementRecord, StreamFailuresWhileWritingPropagate) {
    const auto e = ReadElement(ElementRecord(Distinctive(6)));
    const std::size_t size = SavedElement(*e).size();
    for (std::size_t limit = 0; limit < size; limit += 7) {
        FailingStream stream(limit);
        EXPECT_THROW(e->SaveToStream(stream), io::StreamWriteError) << limit;
    }
}

} // namespace
