/*
 * Exercises whole documents that hold the special element kinds. A drawing of two labelled symbols
 * joined by a connector, with a socket on the second symbol and an embedded object, is saved,
 * loaded into a fresh document and saved again. The tests check that loading relinks connector
 * ends, socket owners and label owners to the loaded elements. They also check that the embedded
 * object's storage bytes and picture survive copies and the round trip, and that an edit service
 * receives the object's size notices. Damaged or cut-short records must throw DamagedRecordError
 * and leave the already open drawing byte for byte as it was.
 */
#include "support/TempFolder.h"
#include "support/DocumentElements.h"
#include "ElementRecordBytes.h"
#include "GeometryRecords.h"
#include "RecordingOleService.h"

#include "model/connectors/ConnectorElement.h"
#include "model/connectors/ConnectorSocketElement.h"
#include "model/document/Layer.h"
#include "model/elements/LabelElement.h"
#include "model/geometry/CADGeometries.h"
#include "model/ole/OleElement.h"
#include "model/styles/ComplexStyle.h"
#include "ole/Package.h"
#include "support/OleCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace zor;
using namespace zor::test;

namespace {

// Text mixed with zero and high bytes, so the package test shows that binary content comes back
// exactly.
const std::vector<std::uint8_t> kFileContent = {'v', 'a', 'l', 'v', 'e', 0, 1, 2, 0xFF};

// A file the user embeds, in a folder of its own, so that the folder's name
// can be looked for in what is stored.
class EmbeddedFile {
public:
    EmbeddedFile() : path_(folder_.Write("datasheet.pdf", kFileContent)) {}
    std::string Folder() const { return folder_.Path().string(); }
    std::string Path() const { return path_; }

private:
    // Declared before path_, so it is built first and path_'s initializer can write into it.
    // Swapping the two declarations would call Write on a folder that is not yet built.
    test::TempFolder folder_{"zor_kinds"};
    std::string path_;
};

void Embed(TOLEElement& element, const std::string& path) {
    TCreateInfo info;
    // ctFromFile has the container build the object from the file named in FileName.
    info.CreateType = ctFromFile;
    info.FileName = path;
    element.GetContainer().CreateObject(info);
}

ByteVec ObjectStream(const ByteVec& storage) {
    RecordBytes r;
    // Lays out four signature bytes, an int32 1, the int32 size of the storage, then the storage
    // itself. The size field therefore sits at offset 8 and the storage starts at offset 12, which
    // is where the damaged-stream cases patch.
    r.Raw({0x42, 0x44, 0x4F, 0x43}).I32(1).I32(static_cast<std::int64_t>(storage.size())).Append(storage);
    return r;
}

TLayer* NewLayer(TCADViewData& document, const std::string& name) {
    auto* layer = new TLayer(&document);
    layer->SetName(name);
    document.GetLayers().Add(layer);
    return layer;
}

// A symbol: a group of two shapes with a labelled code and two connection points.
TElement* AddSymbol(TCADViewData& document, TLayer* layer, const std::string& code, double x) {
    auto group = std::make_unique<TElement>(&document);
    group->SetKind(etElement);
    group->SetName(code);
    group->SetStyle(std::make_unique<TComplexStyle>());
    group->GetProperties().SetValue("Code", com::Variant::FromUtf8(code));
    // Index 0 is the lower point (0,-5) and index 1 the upper one (0,5). The connector below
    // starts at index 1 of B1 and ends at index 0 of B2.
    group->GetConnectionPoints().Add({0, -5, 0});
    group->GetConnectionPoints().Add({0, 5, 0});
    auto* label = new TLabelElement(&document);
    auto text = MakeSimple<TTextGeometry>({{x, 8, 0}, {0, 1, 0}, {-3, 0, 0}});
    label->SetGeometry(std::move(text));
    label->SetLabelName("Code");
    label->SetLabelCaption(code);
    // The label names the group as both parent and owner. After a load, the first test expects the
    // same relation to point at the loaded group.
    label->SetParent(group.get());
    label->SetLabelOwner(group.get());
    group->GetLabels().Add(label);
    TElement* symbol = AddToDocument(document, layer, std::move(group));
    // The two rectangles are placed with symbol as their parent, which is why each loaded symbol
    // must have exactly two children.
    for (const double dy : {-2.0, 2.0}) {
        auto shape = std::make_unique<TElement>(&document);
        shape->SetGeometry(MakeSimple<TRectangleGeometry>({{x, dy, 0}, {2, 0, 0}, {0, 2, 0}}));
        AddToDocument(document, layer, std::move(shape), symbol);
    }
    return symbol;
}

struct Drawing {
    TElement* b1 = nullptr;
    TElement* b2 = nullptr;
    TConnectorElement* connector = nullptr;
    TConnectorSocketElement* socket = nullptr;
    TOLEElement* ole = nullptr;
};

// Two symbols joined by a connector, a socket on the second and an embedded object.
Drawing BuildDrawing(TCADViewData& document, const ByteVec& objectStream) {
    Drawing d;
    TLayer* base = NewLayer(document, "base");
    TLayer* symbols = NewLayer(document, "symbols");
    d.b1 = AddSymbol(document, symbols, "B1", 0);
    d.b2 = AddSymbol(document, symbols, "B2", 40);

    auto connector = std::make_unique<TConnectorElement>(&document);
    connector->SetGeometry(MakeSimple<TPolyLineGeometry>({{0, 5, 0}, {0, 5, 0}, {40, 0, 0}, {0, -15, 0}}));
    connector->SetStyle(std::make_unique<TLineStyle>());
    connector->SetBeginElement(d.b1);
    connector->SetBeginIndex(1);
    connector->SetEndElement(d.b2);
    connector->SetEndIndex(0);
    d.connector = AddToDocument(document, base, std::move(connector));
    // The connector lists are filled by hand, in the order a load must reproduce: B2 gets the
    // connector first and the socket second.
    d.b1->GetConnectors().Add(d.connector);
    d.b2->GetConnectors().Add(d.connector);

    auto socket = std::make_unique<TConnectorSocketElement>(&document);
    static_cast<TPointGeometry*>(socket->GetGeometry())->SetPointArray({{44, 0, 0}});
    socket->SetOwnerElement(d.b2);
    d.socket = AddToDocument(document, base, std::move(socket));
    d.b2->GetConnectors().Add(d.socket);

    auto ole = std::make_unique<TOLEElement>(&document);
    auto* image = static_cast<TImageGeometry*>(ole->GetGeometry());
    image->SetPointArray({{20, 30, 0}, {0, 4, 0}, {-6, 0, 0}});
    image->GetBitmap().SetImage(TestImage(6, 4));
    io::MemoryStream stream(objectStream);
    // The object's bytes come straight from objectStream, so callers decide exactly what the
    // record holds, including an empty storage.
    ole->GetContainer().LoadFromStream(stream);
    d.ole = AddToDocument(document, base, std::move(ole));
    return d;
}

template <class T>
T* Find(const TCADViewData& document, std::int32_t id) {
    // dynamic_cast gives nullptr both for a missing ID and for an element of another class. The
    // expectation records the failure but still returns the null, so callers must assert before
    // using the result.
    auto* element = dynamic_cast<T*>(document.GetElements().FindByID(id));
    EXPECT_NE(element, nullptr) << "element " << id;
    return element;
}

ByteVec ForeignFile() {
    return ole::test::ReadFixture("foreign-layout.cfb");
}

void Load(TCADViewData& document, const ByteVec& bytes) {
    io::MemoryStream stream(bytes);
    document.LoadFromStream(stream);
}

// Where the object stream of the only embedded object starts in a record.
std::size_t ObjectStreamOffset(const ByteVec& bytes) {
    static const ByteVec signature = {0x42, 0x44, 0x4F, 0x43};
    // Takes the first match, so it relies on the signature not occurring earlier in the record.
    // When the signature is absent, the expectation fails and the returned offset equals
    // bytes.size().
    const auto at = std::search(bytes.begin(), bytes.end(), signature.begin(), signature.end());
    EXPECT_NE(at, bytes.end());
    return static_cast<std::size_t>(at - bytes.begin());
}

TEST(ElementKindsDocument, SavesLoadsAndLinksBackToAnEqualDocument) {
    RecordingOleService service;
    TCADViewData document;
    const Drawing d = BuildDrawing(document, ObjectStream(ForeignFile()));
    const ByteVec saved = SavedDocument(document);

    TCADViewData read;
    // The service is set before loading, so any notice the load sent would be counted; the last
    // check requires there to be none.
    read.SetEditService(&service);
    Load(read, saved);
    ASSERT_EQ(read.GetElements().Count(), document.GetElements().Count());
    // Saving the loaded document must give the very same bytes, which covers every field not
    // checked one by one below.
    EXPECT_EQ(SavedDocument(read), saved);

    auto* b1 = Find<TElement>(read, d.b1->GetID());
    auto* b2 = Find<TElement>(read, d.b2->GetID());
    auto* connector = Find<TConnectorElement>(read, d.connector->GetID());
    auto* socket = Find<TConnectorSocketElement>(read, d.socket->GetID());
    auto* ole = Find<TOLEElement>(read, d.ole->GetID());
    ASSERT_TRUE(b1 && b2 && connector && socket && ole);

    EXPECT_EQ(connector->GetBeginElement(), b1);
    EXPECT_EQ(connector->GetBeginIndex(), 1);
    EXPECT_EQ(connector->GetEndElement(), b2);
    EXPECT_EQ(connector->GetEndIndex(), 0);
    EXPECT_EQ(socket->GetOwnerElement(), b2);
    EXPECT_EQ(b1->GetConnectors().Items(), std::vector<TElement*>{connector});
    // Order matters: the loaded list must hold the connector, then the socket, as BuildDrawing
    // added them.
    EXPECT_EQ(b2->GetConnectors().Items(), (std::vector<TElement*>{connector, socket}));
    for (TElement* symbol : {b1, b2}) {
        EXPECT_EQ(symbol->GetChildren().Count(), 2);
        ASSERT_EQ(symbol->GetLabels().Count(), 1);
        const auto* label = dynamic_cast<const TLabelElement*>(symbol->GetLabels().GetItem(0));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetOwner(), symbol);
        EXPECT_EQ(label->GetLabelName(), "Code");
        EXPECT_EQ(label->GetLabelCaption(), symbol->GetName());
    }
    EXPECT_EQ(ole->GetEditService(), &service);
    // The fixture's compound file comes back byte for byte.
    EXPECT_EQ(ole->GetContainer().StorageBytes(), ForeignFile());
    const auto* image = static_cast<const TImageGeometry*>(ole->GetGeometry());
    EXPECT_EQ(BitmapBytes(image->GetBitmap()),
              BitmapBytes(static_cast<TImageGeometry*>(d.ole->GetGeometry())->GetBitmap()));
    EXPECT_EQ(service.marks + service.repaints, 0) << "loading keeps the stored picture and frame";

    // The foreign compound file sits in the record untouched.
    const std::size_t at = ObjectStreamOffset(saved);
    const ByteVec stream = ObjectStream(ForeignFile());
    // Compares a freshly built stream with the saved record at the found offset. This shows the
    // object's framing and storage appear in the record exactly as ObjectStream produced them.
    EXPECT_TRUE(std::equal(stream.begin(), stream.end(), saved.begin() + static_cast<std::ptrdiff_t>(at)));
}

TEST(ElementKindsDocument, CopiesOfAnEmbeddedObjectKeepItsBytesAndPicture) {
    TCADViewData document;
    const Drawing d = BuildDrawing(document, ObjectStream(ForeignFile()));
    RecordingOleService service;
    d.ole->SetEditService(&service);

    const auto clone = d.ole->Clone();
    const auto& copy = dynamic_cast<const TOLEElement&>(*clone);
    EXPECT_EQ(copy.GetContainer().StorageBytes(), ForeignFile());
    // Clone does not carry the edit service over, so the copy sends no notices until a service is
    // set on it.
    EXPECT_EQ(copy.GetEditService(), nullptr);
    TOLEElement assigned(&document);
    assigned.SetEditService(&service);
    // Assign into an element that has a service must still send no notice, as the zero count below
    // checks.
    assigned.Assign(*d.ole);
    EXPECT_EQ(assigned.GetContainer().StorageBytes(), ForeignFile());
    for (const TElement* e : {static_cast<const TElement*>(clone.get()), static_cast<const TElement*>(&assigned)})
        EXPECT_EQ(Written(*e->GetGeometry()), Written(*d.ole->GetGeometry()));
    EXPECT_EQ(service.marks + service.repaints, 0);

    // Another class gives only the base part and leaves the object.
    TElement shape(&document);
    shape.SetName("shape");
    // The source is a plain TElement, so only shared element fields such as the name are taken,
    // while the kind and the embedded storage stay.
    assigned.Assign(shape);
    EXPECT_EQ(assigned.GetName(), "shape");
    EXPECT_EQ(assigned.GetKind(), etOle);
    EXPECT_EQ(assigned.GetContainer().StorageBytes(), ForeignFile());
}

// A new object takes its size in the view; a resize request gives the object
// the element's size. Both need an edit service that can act on them.
TEST(ElementKindsDocument, ObjectNoticesReachTheEditService) {
    const EmbeddedFile file;
    TOLEElement element;
    Embed(element, file.Path()); // no service: nothing happens
    const auto* image = static_cast<const TImageGeometry*>(element.GetGeometry());
    EXPECT_TRUE(image->GetPointArray().empty());

    RecordingOleService service;
    // The geometry is set before the service, so embedding has an origin to size from; the
    // expected frame keeps the origin (10,10).
    element.SetGeometry(MakeSimple<TImageGeometry>({{10, 10, 0}, {0, 1, 0}, {1, 0, 0}}));
    image = static_cast<const TImageGeometry*>(element.GetGeometry());
    element.SetEditService(&service);
    Embed(element, file.Path());
    // 96 x 64 pixels is 12 x 8 mm at this view's scale, 24 x 16 mm at scale 1.
    const TCADArrayPoint expected = {{10, 10, 0}, {0, 8, 0}, {-12, 0, 0}};
    EXPECT_EQ(Written(*MakeSimple<TImageGeometry>(image->GetPointArray())),
              Written(*MakeSimple<TImageGeometry>(expected)));
    EXPECT_GT(service.marks, 0);
    // Every mark must come with a repaint, so the two counters are equal.
    EXPECT_EQ(service.marks, service.repaints);

    // A frame 10 wide and 5 high, with its vectors in the same order as above, must give extents
    // of 160 by 80 when the object is shown, which is 16 extent units per drawing unit in this
    // setup.
    element.SetGeometry(MakeSimple<TImageGeometry>({{0, 0, 0}, {0, 5, 0}, {10, 0, 0}}));
    EXPECT_EQ(element.GetContainer().ShowObject(), com::S_OK);
    EXPECT_EQ(element.GetContainer().GetExtentWidth(), 160);
    EXPECT_EQ(element.GetContainer().GetExtentHeight(), 80);

    // A service that cannot act on them ignores them.
    struct PlainService : IDocumentEditService {
        ITextMeasurer* GetTextMeasurer() override { return nullptr; }
    } plain;
    element.SetEditService(&plain);
    element.GetContainer().ShowObject();
    EXPECT_EQ(element.GetContainer().GetExtentWidth(), 160);
}

// Embedding a file inside an element, stored and read back with its document:
// another reader opens the object and the file's bytes come back; only the
// file's name is stored, never the folder it came from.
TEST(ElementKindsDocument, PackageMadeFromAFileTravelsWithTheDocument) {
    const EmbeddedFile file;
    TCADViewData document;
    TLayer* layer = NewLayer(document, "base");
    auto element = std::make_unique<TOLEElement>(&document);
    // The object is embedded before the element is placed, so the storage must also survive
    // AddToDocument.
    Embed(*element, file.Path());
    const TOLEElement* embedded = AddToDocument(document, layer, std::move(element));
    const ByteVec saved = SavedDocument(document);

    TCADViewData read;
    Load(read, saved);
    const auto* ole = Find<TOLEElement>(read, embedded->GetID());
    ASSERT_NE(ole, nullptr);
    const ByteVec& storage = ole->GetContainer().StorageBytes();
    EXPECT_EQ(storage, embedded->GetContainer().StorageBytes());
    const auto package = ole::ReadPackageObject(ole::CompoundFileReader(storage));
    EXPECT_EQ(package.label, "datasheet.pdf");
    EXPECT_EQ(package.data, kFileContent);
    // The temporary folder's path must appear nowhere in the saved bytes; only the label
    // datasheet.pdf is kept.
    EXPECT_EQ(std::search(saved.begin(), saved.end(), file.Folder().begin(), file.Folder().end()), saved.end());
    EXPECT_EQ(SavedDocument(read), saved);

    // An outside reader lists the storage; without that reader installed, the rest of the test is
    // skipped.
    const auto result = ole::test::RunOlefile(storage, ole::test::kOlefileListing);
    ZOR_SKIP_WITHOUT_OLEFILE(result);
    ASSERT_EQ(result.exitCode, 0) << result.output;
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08x", ole::test::Crc32(kFileContent));
    // The listing must name both the storage and the stream that the package is written under.
    EXPECT_NE(result.output.find("storage / 0003000C-0000-0000-C000-000000000046"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("stream \\x01Ole10Native"), std::string::npos) << result.output;
}

// An object stream that cannot be right fails the load and leaves the open
// drawing as it was: nothing frames the object but its own size, so after
// damage the rest of the record cannot be trusted.
TEST(ElementKindsDocument, HostileObjectStreamsFailCleanly) {
    TCADViewData source;
    BuildDrawing(source, ObjectStream(ForeignFile()));
    const ByteVec saved = SavedDocument(source);
    const std::size_t at = ObjectStreamOffset(saved);

    // Overwrites four bytes of a copy of saved, in host byte order, at an offset inside the object
    // stream. Offset 0 is the signature, 8 is the size field and 12 is the first byte of the
    // compound file.
    const auto patched = [&](std::size_t offset, std::int32_t value) {
        ByteVec bytes = saved;
        std::memcpy(bytes.data() + at + offset, &value, sizeof value);
        return bytes;
    };
    const struct {
        const char* what;
        ByteVec bytes;
    } cases[] = {
        {"foreign header", patched(0, 0x434F4458)},
        {"size beyond the stream", patched(8, INT_MAX)},
        {"negative size", patched(8, -1)},
        {"size short of the object", patched(8, static_cast<std::int32_t>(ForeignFile().size()) - 512)},
        {"damaged compound file", patched(12, 0)},
    };
    for (const auto& c : cases) {
        // Each case loads into a freshly built drawing identical to the source. Comparing its
        // saved bytes with saved therefore shows the failed load changed nothing.
        TCADViewData open;
        BuildDrawing(open, ObjectStream(ForeignFile()));
        EXPECT_THROW(Load(open, c.bytes), io::DamagedRecordError) << c.what;
        EXPECT_EQ(SavedDocument(open), saved) << c.what;
    }
}

// Cut short anywhere, a drawing with every kind fails cleanly and leaves the
// open drawing as it was.
TEST(ElementKindsDocument, TruncationAtEveryOffsetFailsCleanly) {
    const EmbeddedFile file;
    TCADViewData source;
    // The source gets an empty object stream and then a file embedded through the container, so
    // its record carries a package made here rather than the fixture.
    const Drawing d = BuildDrawing(source, ObjectStream({}));
    Embed(*d.ole, file.Path());
    const ByteVec saved = SavedDocument(source);

    TCADViewData open;
    BuildDrawing(open, ObjectStream(ForeignFile()));
    const ByteVec before = SavedDocument(open);
    // Every prefix, from empty up to one byte short of the whole record, must throw, and the same
    // open document takes all of these attempts.
    for (std::size_t size = 0; size < saved.size(); ++size) {
        io::MemoryStream stream(ByteVec(saved.begin(), saved.begin() + static_cast<std::ptrdiff_t>(size)));
        EXPECT_THROW(open.LoadFromStream(stream), io::DamagedRecordError) << "cut at " << size;
    }
    // After all the failed loads, the document must still save exactly as before, and a full load
    // must then succeed on it.
    EXPECT_EQ(SavedDocument(open), before);
    Load(open, saved);
    EXPECT_EQ(SavedDocument(open), saved);
}

} // namespace
