/*
 * Tests the element classes that the factory makes for each special kind: labels, connectors,
 * connector sockets, grids and embedded objects. Records are built by hand from ElementFields: the
 * shared fields, then a kind's tail, all behind a leading factory byte. These records are compared
 * with what the classes save and read. Further tests pin each kind's defaults, how Clone and
 * Assign treat kind-specific data, and how labels follow their owner when it is copied. They also
 * check how TElementLinker turns the IDs read from tails into links, rejecting unknown IDs and
 * connection indexes that name no point.
 */
#include "ElementRecordBytes.h"
#include "GeometryRecords.h"

#include "model/connectors/ConnectorElement.h"
#include "model/connectors/ConnectorSocketElement.h"
#include "model/document/Layer.h"
#include "model/elements/ElementLinker.h"
#include "model/elements/LabelElement.h"
#include "model/geometry/CADGeometries.h"
#include "model/grid/GridElement.h"
#include "model/ole/OleElement.h"
#include "model/styles/AreaStyle.h"
#include "model/styles/LineStyle.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <typeinfo>

using namespace zor;
using namespace zor::test;

namespace {

// The tail written by an embedded-object element with no object: four signature bytes, an int32 1
// and an int32 size of 0, the same layout as an object stream built from empty storage.
const ByteVec kEmptyObjectStream = {0x42, 0x44, 0x4F, 0x43, 1, 0, 0, 0, 0, 0, 0, 0};

std::unique_ptr<TTextGeometry> Text(const std::string& text) {
    auto g = MakeSimple<TTextGeometry>({{1, 2, 0}, {0, 1, 0}, {-3, 0, 0}});
    g->SetText(text);
    return g;
}

std::unique_ptr<TElement> Read(const ByteVec& factoryForm, TCADViewData* document = nullptr) {
    io::MemoryStream stream(factoryForm);
    auto element = ElementFactory().ReadElement(stream, document);
    // Reading must consume the record exactly, so a tail read shorter than it was written leaves
    // bytes behind and fails here.
    EXPECT_EQ(stream.Position(), stream.Size()) << "record not read to its end";
    return element;
}

ByteVec Form(const TElement& element) {
    io::MemoryStream stream;
    ElementFactory().WriteElement(element, stream);
    return stream.Bytes();
}

// The fields a new element of a kind writes, with its geometry and style as
// the element holds them; the caller adds the tail.
ElementFields FieldsOf(const TElement& element) {
    ElementFields f;
    f.kind = element.GetKind();
    if (element.GetGeometry())
        f.geometry = Written(*element.GetGeometry());
    if (element.GetStyle())
        f.style = StyleBytes(*element.GetStyle());
    f.showInDetailList = element.GetShowInDetailList();
    f.points = element.GetConnectionPoints().GetPointArray();
    f.lockWidth = element.GetLockWidth();
    f.lockHeight = element.GetLockHeight();
    return f;
}

// A layer of document holding element.
TLayer* PlaceOnLayer(TCADViewData& document, TElement& element) {
    auto* layer = new TLayer(&document);
    document.GetLayers().Add(layer);
    // Connector tails write an end's ID only when that element lies on a layer, as the connector
    // cases in RecordTailsFollowTheLayout show, and this placement provides such an element.
    layer->AddElement(&element);
    return layer;
}

TEST(ElementKinds, FactoryMakesEachKindsClassWithItsFixedKind) {
    const struct {
        std::uint8_t kind;
        const std::type_info& type;
    } cases[] = {{etLabel, typeid(TLabelElement)},
                 {etConnector, typeid(TConnectorElement)},
                 {etConnectorSocket, typeid(TConnectorSocketElement)},
                 {etGrid, typeid(TGridElement)},
                 {etOle, typeid(TOLEElement)}};
    TCADViewData document;
    for (const auto& c : cases) {
        auto element = ElementFactory().CreateElement(c.kind, &document);
        ASSERT_NE(element, nullptr) << int(c.kind);
        EXPECT_EQ(typeid(*element), c.type);
        EXPECT_EQ(element->GetDocument(), &document);
        // No kind from 0 to 7 sticks: each class keeps its own fixed kind.
        for (const std::uint8_t other : {0, 1, 2, 3, 4, 5, 6, 7})
            element->SetKind(other);
        EXPECT_EQ(element->GetKind(), c.kind);
        EXPECT_EQ(typeid(*element->NewOfSameKind()), c.type);
        EXPECT_EQ(element->NewOfSameKind()->GetDocument(), &document);

        // A record whose own kind field disagrees with its factory byte.
        ElementFields f = FieldsOf(*element);
        // The record's own kind field says etGeometry while the factory byte says c.kind, and the
        // element that is read must follow the factory byte.
        f.kind = etGeometry;
        // A new element's tail, as its kind writes it.
        const ByteVec saved = SavedElement(*element);
        // The length of a record with an empty tail marks where the kind's own tail begins in the
        // saved element. The bytes after it are copied into f, so the record stays complete.
        const std::size_t tailStart = ElementRecord(FieldsOf(*element)).size();
        ASSERT_GE(saved.size(), tailStart);
        f.tail.assign(saved.begin() + static_cast<std::ptrdiff_t>(tailStart), saved.end());
        auto read = Read(RecordBytes().U8(c.kind).Append(ElementRecord(f)));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(typeid(*read), c.type);
        EXPECT_EQ(read->GetKind(), c.kind);
    }
}

TEST(ElementKinds, NewElementsCarryTheirKindsDefaults) {
    const TConnectorSocketElement socket;
    // A new socket has no owner, with owner ID -1, and a single connection point at the origin.
    EXPECT_EQ(socket.GetOwnerID(), -1);
    EXPECT_EQ(socket.GetOwnerElement(), nullptr);
    ASSERT_EQ(socket.GetConnectionPoints().GetCount(), 1);
    const TCADPoint origin = socket.GetConnectionPoints().GetPointArray()[0];
    EXPECT_TRUE(origin.X == 0 && origin.Y == 0 && origin.Z == 0);
    const auto* point = dynamic_cast<const TPointGeometry*>(socket.GetGeometry());
    ASSERT_NE(point, nullptr);
    EXPECT_TRUE(point->GetPointArray().empty());
    EXPECT_NE(dynamic_cast<const TLineStyle*>(socket.GetStyle()), nullptr);
    EXPECT_FALSE(socket.GetShowInDetailList());

    const TOLEElement ole;
    EXPECT_TRUE(ole.GetShowInDetailList());
    EXPECT_TRUE(ole.GetLockWidth());
    EXPECT_TRUE(ole.GetLockHeight());
    EXPECT_NE(dynamic_cast<const TImageGeometry*>(ole.GetGeometry()), nullptr);
    const auto* area = dynamic_cast<const TAreaStyle*>(ole.GetStyle());
    ASSERT_NE(area, nullptr);
    // The embedded object's default frame and fill values are pinned exactly, since the style's
    // bytes are part of every new object's saved record.
    EXPECT_EQ(area->GetLineProperties().GetLineType(), 9);
    EXPECT_EQ(area->GetLineProperties().GetColor(), 0);
    EXPECT_EQ(area->GetAreaProperties().GetFillType(), 1);
    EXPECT_EQ(area->GetAreaProperties().GetColor(), 0xFFFFFF);
    EXPECT_FALSE(ole.GetContainer().HasObject());
    EXPECT_EQ(ole.GetEditService(), nullptr);

    const TConnectorElement connector;
    EXPECT_FALSE(connector.GetShowInDetailList());
    EXPECT_EQ(connector.GetCrossings().GetCount(), 0);
    EXPECT_EQ(connector.GetBeginElement(), nullptr);
    EXPECT_EQ(connector.GetEndElement(), nullptr);

    const TLabelElement label;
    EXPECT_TRUE(label.GetShowInDetailList());
    EXPECT_EQ(label.GetOwner(), nullptr);
    EXPECT_EQ(label.GetLabelCaption(), "");
}

// Each kind's tail after the element record, built from the layout table.
TEST(ElementKinds, RecordTailsFollowTheLayout) {
    TCADViewData document;
    TElement onLayer(&document);
    onLayer.SetID(7);
    PlaceOnLayer(document, onLayer);
    TElement offLayer(&document);
    offLayer.SetID(8);

    const struct {
        const char* what;
        std::function<std::unique_ptr<TElement>()> make;
        ByteVec tail;
        // Ends and owners come back only through linking.
        bool readsBackAlone = true;
    } cases[] = {
        {"label",
         [] {
             auto label = std::make_unique<TLabelElement>();
             label->SetGeometry(Text("old"));
             label->SetLabelName("Code");
             label->SetLabelCaption("B1");
             return label;
         },
         RecordBytes().Str("Code").Str("B1")},
        {"label with a non-text geometry",
         [] {
             auto label = std::make_unique<TLabelElement>();
             label->SetGeometry(MakeSimple<TPolyLineGeometry>({{0, 0, 0}, {1, 1, 0}}));
             label->SetLabelName("Name");
             return label;
         },
         RecordBytes().Str("Name").Str("")},
        {"label without geometry", [] { return std::make_unique<TLabelElement>(); }, RecordBytes().Str("").Str("")},
        {"connector with neither end", [] { return std::make_unique<TConnectorElement>(); }, {0, 0}},
        {"connector whose end lies on no layer",
         [&] {
             auto connector = std::make_unique<TConnectorElement>(&document);
             connector->SetBeginElement(&onLayer);
             connector->SetBeginIndex(2);
             connector->SetEndElement(&offLayer);
             connector->SetEndIndex(1);
             return connector;
         },
         RecordBytes().U8(1).I32(7).I32(2).U8(0), false},
        {"connector with both ends",
         [&] {
             auto connector = std::make_unique<TConnectorElement>(&document);
             connector->SetBeginElement(&onLayer);
             connector->SetEndElement(&onLayer);
             connector->SetEndIndex(3);
             return connector;
         },
         RecordBytes().U8(1).I32(7).I32(0).U8(1).I32(7).I32(3), false},
        {"socket without owner", [] { return std::make_unique<TConnectorSocketElement>(); }, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"socket with owner",
         [&] {
             auto socket = std::make_unique<TConnectorSocketElement>(&document);
             socket->SetOwnerElement(&offLayer);
             return socket;
         },
         {8, 0, 0, 0},
         false},
        {"OLE element without object", [] { return std::make_unique<TOLEElement>(); }, kEmptyObjectStream},
    };
    for (const auto& c : cases) {
        const auto element = c.make();
        ElementFields f = FieldsOf(*element);
        f.tail = c.tail;
        const ByteVec record = ElementRecord(f);
        EXPECT_EQ(SavedElement(*element), record) << c.what;

        const ByteVec form = RecordBytes().U8(element->GetKind()).Append(record);
        // The element read here has no document, so ends and owners stay as bare IDs; only cases
        // without them are expected to write the same form back.
        const auto read = Read(form);
        ASSERT_NE(read, nullptr) << c.what;
        EXPECT_EQ(typeid(*read), typeid(*element)) << c.what;
        if (c.readsBackAlone) {
            EXPECT_EQ(Form(*read), form) << c.what;
        }
    }
}

TEST(ElementKinds, TailsReadBackTheirFields) {
    TLabelElement label;
    label.SetGeometry(Text("x"));
    ElementFields f = FieldsOf(label);
    // A UTF-8 caption must come back as the same bytes.
    f.tail = RecordBytes().Str("Code").Str("两位三通阀");
    auto read = Read(RecordBytes().U8(etLabel).Append(ElementRecord(f)));
    auto* readLabel = dynamic_cast<TLabelElement*>(read.get());
    ASSERT_NE(readLabel, nullptr);
    EXPECT_EQ(readLabel->GetLabelName(), "Code");
    EXPECT_EQ(readLabel->GetLabelCaption(), "两位三通阀");

    // A label whose geometry cannot hold the caption keeps everything else.
    f.geometry = Written(*MakeSimple<TPolyLineGeometry>({{0, 0, 0}}));
    read = Read(RecordBytes().U8(etLabel).Append(ElementRecord(f)));
    readLabel = dynamic_cast<TLabelElement*>(read.get());
    ASSERT_NE(readLabel, nullptr);
    EXPECT_EQ(readLabel->GetLabelName(), "Code");
    EXPECT_EQ(readLabel->GetLabelCaption(), "");
    // Setting a caption needs a text geometry; with any other geometry the setter throws
    // std::logic_error.
    EXPECT_THROW(readLabel->SetLabelCaption("x"), std::logic_error);

    TConnectorElement connector;
    f = FieldsOf(connector);
    // Presence byte 5 counts as present, just like 1. The end index -4 is kept as read, and
    // checking it is left to linking.
    f.tail = RecordBytes().U8(1).I32(11).I32(2).U8(5).I32(12).I32(-4);
    read = Read(RecordBytes().U8(etConnector).Append(ElementRecord(f)));
    const auto* readConnector = dynamic_cast<TConnectorElement*>(read.get());
    ASSERT_NE(readConnector, nullptr);
    EXPECT_EQ(readConnector->GetBeginID(), 11);
    EXPECT_EQ(readConnector->GetBeginIndex(), 2);
    EXPECT_EQ(readConnector->GetEndID(), 12) << "any byte but 0 means present";
    EXPECT_EQ(readConnector->GetEndIndex(), -4);

    TConnectorSocketElement socket;
    f = FieldsOf(socket);
    f.tail = RecordBytes().I32(42);
    read = Read(RecordBytes().U8(etConnectorSocket).Append(ElementRecord(f)));
    const auto* readSocket = dynamic_cast<TConnectorSocketElement*>(read.get());
    ASSERT_NE(readSocket, nullptr);
    EXPECT_EQ(readSocket->GetOwnerID(), 42);
    // Reading only records the owner ID; the owner element stays null until linking.
    EXPECT_EQ(readSocket->GetOwnerElement(), nullptr);
}

TEST(ElementKinds, CopiesFollowEachKindsRules) {
    TCADViewData document;
    TElement owner(&document);
    owner.SetID(3);

    TConnectorElement connector(&document);
    connector.SetGeometry(MakeSimple<TPolyLineGeometry>({{0, 0, 0}, {10, 0, 0}, {0, 5, 0}}));
    connector.SetBeginElement(&owner);
    connector.SetEndElement(&owner);
    connector.SetBeginIndex(1);
    std::unique_ptr<TGeometry> mark = Text("x");
    connector.GetCrossings().Add(mark);
    // A cloned connector keeps its geometry but drops both ends, resets the begin index to 0 and
    // has no crossings, so it starts out unconnected.
    const auto connectorCopy = connector.Clone();
    const auto* copiedConnector = dynamic_cast<const TConnectorElement*>(connectorCopy.get());
    ASSERT_NE(copiedConnector, nullptr);
    EXPECT_EQ(Written(*copiedConnector->GetGeometry()), Written(*connector.GetGeometry()));
    EXPECT_EQ(copiedConnector->GetBeginElement(), nullptr);
    EXPECT_EQ(copiedConnector->GetEndElement(), nullptr);
    EXPECT_EQ(copiedConnector->GetBeginIndex(), 0);
    EXPECT_EQ(copiedConnector->GetCrossings().GetCount(), 0);

    TConnectorSocketElement socket(&document);
    socket.SetOwnerElement(&owner);
    socket.SetName("S1");
    const auto socketCopy = socket.Clone();
    // Unlike a connector, a cloned socket keeps pointing at the same owner element.
    EXPECT_EQ(dynamic_cast<const TConnectorSocketElement&>(*socketCopy).GetOwnerElement(), &owner);
    TConnectorSocketElement assigned(&document);
    assigned.Assign(socket);
    EXPECT_EQ(assigned.GetOwnerElement(), &owner);
    EXPECT_EQ(assigned.GetName(), "S1");
    // Anything but a socket is ignored: the socket stays whole.
    TElement shape(&document);
    shape.SetGeometry(MakeSimple<TPolyLineGeometry>({{0, 0, 0}, {1, 0, 0}}));
    shape.SetName("shape");
    // The source is not a socket, so Assign changes nothing: the name, kind, point geometry and
    // single connection point all stay.
    assigned.Assign(shape);
    EXPECT_EQ(assigned.GetName(), "S1");
    EXPECT_EQ(assigned.GetKind(), etConnectorSocket);
    EXPECT_NE(dynamic_cast<const TPointGeometry*>(assigned.GetGeometry()), nullptr);
    EXPECT_EQ(assigned.GetConnectionPoints().GetCount(), 1);

    // Other kinds take the base part of another class and keep their kind.
    TLabelElement label(&document);
    label.SetGeometry(Text("B1"));
    label.SetLabelName("Code");
    // A label assigned from a plain element takes its name but keeps its own kind and label name.
    label.Assign(shape);
    EXPECT_EQ(label.GetKind(), etLabel);
    EXPECT_EQ(label.GetName(), "shape");
    EXPECT_EQ(label.GetLabelName(), "Code");
    TLabelElement otherLabel(&document);
    otherLabel.Assign(label);
    EXPECT_EQ(otherLabel.GetLabelName(), "Code");
    TElement plain(&document);
    // Assigning a label into a plain TElement keeps the plain kind etGeometry rather than taking
    // the label's kind.
    plain.Assign(label);
    EXPECT_EQ(plain.GetKind(), etGeometry);
}

// Labels travel with their owner: each copy of the owner holds label copies
// that keep their name and caption and name the copy as owner.
TEST(ElementKinds, LabelsClonedWithTheirOwnerTakeTheNewOwner) {
    TCADViewData document;
    TElement symbol(&document);
    symbol.SetKind(etElement);
    auto* label = new TLabelElement(&document);
    label->SetGeometry(Text("B1"));
    label->SetLabelName("Code");
    label->SetParent(&symbol);
    label->SetLabelOwner(&symbol);
    symbol.GetLabels().Add(label);

    // Both copying paths must give the copy a label that names the copy itself, not the original
    // symbol, as owner and parent.
    const auto check = [](const TElement& owner, const char* how) {
        ASSERT_EQ(owner.GetLabels().Count(), 1) << how;
        const auto* copy = dynamic_cast<const TLabelElement*>(owner.GetLabels().GetItem(0));
        ASSERT_NE(copy, nullptr) << how;
        EXPECT_EQ(copy->GetOwner(), &owner) << how;
        EXPECT_EQ(copy->GetParent(), &owner) << how;
        EXPECT_EQ(copy->GetLabelName(), "Code") << how;
        EXPECT_EQ(copy->GetLabelCaption(), "B1") << how;
    };
    const auto clone = symbol.Clone();
    check(*clone, "clone");
    TElement assigned(&document);
    assigned.Assign(symbol);
    check(assigned, "assign");
    // Cloning the label on its own leaves it with no owner.
    EXPECT_EQ(dynamic_cast<const TLabelElement&>(*label->Clone()).GetOwner(), nullptr) << "a lone copy has no owner";
}

// Linking resolves the stored IDs among the list's elements; indexes and IDs
// came from a file, and an end that names no connection point stays free.
TEST(ElementKinds, LinkingChecksWhatTheTailsStored) {
    const struct {
        const char* what;
        // endID serves twice: as the connector's end ID and as the socket's owner ID.
        std::int32_t beginID, beginIndex, endID, endIndex;
        bool beginLinked, endLinked;
    } cases[] = {
        {"both ends", 1, 0, 2, 1, true, true},
        {"begin index past the points", 1, 2, 2, 1, false, true},
        {"negative end index", 1, 0, 2, -1, true, false},
        {"huge index", 1, INT_MAX, 2, INT_MIN, false, false},
        {"unknown IDs", 99, 0, -1, 0, false, false},
        {"end on an element without points", 1, 0, 3, 0, true, false},
    };
    for (const auto& c : cases) {
        TCADViewData document;
        TElements list(&document);
        TElement a(&document), b(&document), bare(&document);
        a.SetID(1);
        // a and b each get two connection points, indices 0 and 1; bare gets none.
        a.GetConnectionPoints().Add({0, 0, 0});
        a.GetConnectionPoints().Add({0, 1, 0});
        b.SetID(2);
        b.GetConnectionPoints().Add({0, 0, 0});
        b.GetConnectionPoints().Add({1, 0, 0});
        bare.SetID(3);

        TConnectorElement connector(&document);
        ElementFields f = FieldsOf(connector);
        f.tail = RecordBytes().U8(1).I32(c.beginID).I32(c.beginIndex).U8(1).I32(c.endID).I32(c.endIndex);
        io::MemoryStream stream(ElementRecord(f));
        // Loading only stores the IDs and indexes; nothing is linked until LinkReferences runs.
        connector.LoadFromStream(stream);

        TConnectorSocketElement socket(&document);
        socket.SetID(4);
        f = FieldsOf(socket);
        f.tail = RecordBytes().I32(c.endID);
        io::MemoryStream socketStream(ElementRecord(f));
        socket.LoadFromStream(socketStream);

        for (TElement* e : {&a, &b, &bare, static_cast<TElement*>(&connector), static_cast<TElement*>(&socket)})
            list.Add(e);
        // The linker resolves IDs only among the elements in list.
        const TElementLinker linker(&document, list);
        connector.LinkReferences(linker);
        socket.LinkReferences(linker);

        TElement* begin = c.beginLinked ? &a : nullptr;
        // The expected end is b for ID 2 and bare for ID 3; IDs -1 and 99 never link.
        TElement* end = c.endLinked ? (c.endID == 2 ? &b : &bare) : nullptr;
        EXPECT_EQ(connector.GetBeginElement(), begin) << c.what;
        EXPECT_EQ(connector.GetEndElement(), end) << c.what;
        // A linked end also adds the connector to that element's connector list, so list
        // membership must match the link.
        EXPECT_EQ(a.GetConnectors().Contains(&connector), c.beginLinked) << c.what;
        if (end) {
            EXPECT_TRUE(end->GetConnectors().Contains(&connector)) << c.what;
        }
        // An endID of -1 is the no-owner value seen in the defaults, so no owner is expected and
        // no lookup is made. Any other ID expects whatever the list holds for it.
        TElement* socketOwner = c.endID == -1 ? nullptr : list.FindByID(c.endID);
        EXPECT_EQ(socket.GetOwnerElement(), socketOwner) << c.what;
        if (socketOwner) {
            EXPECT_TRUE(socketOwner->GetConnectors().Contains(&socket)) << c.what;
        }
        // The list is emptied while the stack elements it was given still exist; they are
        // destroyed when the iteration ends.
        list.Clear();
    }
}

} // namespace
