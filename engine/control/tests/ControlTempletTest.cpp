// Templets a host hands the control and drops, as a host's event sink hears
// them, and the elements the control makes at a point.

#include "support/SampleDrawing.h"

#include "com/ErrorInfo.h"
#include "control/vecdraft/Vecdraft.h"
#include "editing/service/EditService.h"
#include "io/MemoryStream.h"
#include "model/document/CADViewData.h"
#include "model/elements/ElementTrees.h"
#include "model/records/StreamUtils.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zor {
namespace {

using com::ComPtr;
using com::E_INVALIDARG;
using com::HRESULT;
using com::S_OK;
using com::Variant;
using vecdraft::IElement;
using vecdraft::TxElementType;

// Notes the ID of each element the control announces.
class TAddRecorder final : public com::ComImpl<vecdraft::IVecdraftEventsHandlerStub> {
public:
    // IDs are kept in the order the events arrive. A failed get_ID records -1 and fails the
    // expectation.
    HRESULT OnElementAfterAdd(IElement* element) override {
        std::int32_t id = -1;
        EXPECT_EQ(element->get_ID(&id), S_OK);
        added.push_back(id);
        return S_OK;
    }
    std::vector<std::int32_t> added;
};

class ControlTemplet : public ::testing::Test {
protected:
    // The sink subscribes through the control's connection point. The cookie lets the destructor
    // unsubscribe it.
    ControlTemplet() {
        container.resize(480, 360);
        container.show();
        EXPECT_EQ(control->SetContainer(&container), S_OK);
        EXPECT_EQ(control->FindConnectionPoint(vecdraft::DIID_IVecdraftEvents, point.Put()), S_OK);
        EXPECT_EQ(point->Advise(sink->Unknown(), &cookie), S_OK);
    }
    ~ControlTemplet() override { point->Unadvise(cookie); }

    // Serializes the element as a templet record inside a Variant, the form a host passes to
    // SetTempletElement.
    static Variant Record(const TElement& element) {
        io::MemoryStream stream;
        SaveTempletToStream(stream, element);
        Variant record;
        MemoryStreamToVariant(stream, record);
        return record;
    }
    // The document's list includes members of groups, so only elements with no parent are counted
    // as top-level.
    int TopElements() const {
        int count = 0;
        for (const TElement* element : control->Document().GetElements().Items())
            count += element->GetParent() ? 0 : 1;
        return count;
    }
    // The element the drop made, with its ID.
    std::pair<ComPtr<IElement>, std::int32_t> DropAt(double x, double y) {
        ComPtr<IElement> element;
        EXPECT_EQ(control->Drop({x, y, 0}, element.Put()), S_OK) << com::Utf16ToUtf8(com::TakeErrorDescription());
        std::int32_t id = -1;
        // When the drop makes nothing, the element stays null and the ID stays -1.
        if (element)
            element->get_ID(&id);
        return {element, id};
    }

    QWidget container;
    ComPtr<TVecdraft> control = com::MakeObject<TVecdraft>();
    ComPtr<TAddRecorder> sink = com::MakeObject<TAddRecorder>();
    ComPtr<com::IConnectionPoint> point;
    std::uint32_t cookie = 0;
};

TEST_F(ControlTemplet, WithoutATempletADropAddsNothing) {
    // Without a templet, the drop still succeeds but returns no element, adds nothing and raises
    // no event.
    const auto [element, id] = DropAt(10, 10);
    EXPECT_FALSE(element);
    EXPECT_EQ(TopElements(), 0);
    EXPECT_TRUE(sink->added.empty());
}

TEST_F(ControlTemplet, EachDropAddsACopyThatTheSinkHearsOfBeforeTheDropReturns) {
    // One element, so one event a drop.
    const auto box = test::Plain(test::RectangleAround(test::P(0, 0), 10, 5));
    ASSERT_EQ(control->SetTempletElement(Record(*box), nullptr, vecdraft::etElement), S_OK);
    // The event is checked right after each Drop returns, so the sink must have heard of the
    // element during the call. The second drop must get a new ID.
    const auto [first, firstID] = DropAt(40, 60);
    ASSERT_TRUE(first);
    EXPECT_EQ(sink->added, std::vector<std::int32_t>{firstID});
    const auto [second, secondID] = DropAt(120, 60);
    ASSERT_TRUE(second);
    EXPECT_NE(secondID, firstID);
    EXPECT_EQ(sink->added, (std::vector<std::int32_t>{firstID, secondID}));
    EXPECT_EQ(TopElements(), 2);
    // Starting from etGeometry means a get that wrote nothing would fail the check.
    TxElementType kind = vecdraft::etGeometry;
    EXPECT_EQ(second->get_ElementType(&kind), S_OK);
    EXPECT_EQ(kind, vecdraft::etElement);
}

// A kind outside the list, or one the templet's class cannot carry, is
// refused and leaves the templet set before; what is accepted drops with its
// kind and reads back with it.
TEST_F(ControlTemplet, OnlyKindsTheTempletsClassCarriesAreTaken) {
    ComPtr<IElement> socket;
    // In an empty drawing the socket is item 0, and its record supplies the socket-class templet.
    ASSERT_EQ(control->DrawConnectorSocket({0, 0, 0}, socket.Put()), S_OK);
    const Variant socketRecord = Record(*control->Document().GetElements().GetItem(0));
    const Variant plainRecord = Record(*test::Symbol(test::P(0, 0), "V1"));
    struct Case {
        const char* templet;
        std::int32_t kind;
        bool taken;
    };
    // The plain templet takes kinds 0, 1 and 3 and refuses 2, 4, 7, 9, -1 and 257. The socket
    // templet takes 5 and refuses 1 and 6.
    const Case cases[] = {
        {"plain", 0, true},    {"plain", 1, true},  {"plain", 3, true},   {"plain", 2, false},
        {"plain", 4, false},   {"plain", 7, false}, {"plain", 9, false},  {"plain", -1, false},
        {"plain", 257, false}, {"socket", 5, true}, {"socket", 1, false}, {"socket", 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.templet) + " as kind " + std::to_string(c.kind));
        const Variant& record = std::string(c.templet) == "plain" ? plainRecord : socketRecord;
        // Set before: a refusal must leave it.
        ASSERT_EQ(control->SetTempletElement(plainRecord, nullptr, vecdraft::etKey), S_OK);
        const HRESULT hr = control->SetTempletElement(record, nullptr, static_cast<TxElementType>(c.kind));
        EXPECT_EQ(hr, c.taken ? S_OK : E_INVALIDARG);
        const auto [dropped, id] = DropAt(50, 50);
        ASSERT_TRUE(dropped);
        const TElement* element = control->Document().FindElement(id);
        ASSERT_TRUE(element);
        // A refused kind leaves the etKey templet set just before, so the drop carries etKey.
        const auto expected = static_cast<std::uint8_t>(c.taken ? c.kind : std::int32_t{etKey});
        EXPECT_EQ(element->GetKind(), expected);
        io::MemoryStream stream;
        SaveTempletToStream(stream, *element);
        // The stream is rewound so the element is read back from the start of the record it was
        // just saved to.
        stream.Seek(0);
        EXPECT_EQ(LoadTempletFromStream(stream, &control->Document(), nullptr, false)->GetKind(), expected);
    }
}

// Data that is no Templet record is refused when it is set, not first at the
// drop, and the templet set before stays; empty data empties the templet.
TEST_F(ControlTemplet, DataThatIsNoTempletIsRefusedWhenItIsSet) {
    const Variant good = Record(*test::Plain(test::RectangleAround(test::P(0, 0), 10, 5)));
    io::MemoryStream goodStream;
    VariantToMemoryStream(good, goodStream);
    const std::vector<std::uint8_t> bytes = goodStream.TakeBytes();
    const auto variant = [](std::vector<std::uint8_t> record) {
        io::MemoryStream stream(std::move(record));
        Variant value;
        MemoryStreamToVariant(stream, value);
        return value;
    };
    std::vector<std::uint8_t> wrongGuid = bytes;
    // Flipping bits in the first byte alters the record's leading GUID while keeping its length.
    wrongGuid[0] ^= 0x5A;
    const struct {
        const char* name;
        Variant data;
    } refused[] = {
        {"a few bytes", variant({1, 2, 3})},
        {"wrong GUID", variant(wrongGuid)},
        {"cut short", variant({bytes.begin(), bytes.end() - 10})},
    };
    for (const auto& row : refused) {
        SCOPED_TRACE(row.name);
        // The good record is set as etKey before each refused row. A refusal must report the fixed
        // message and leave that templet, so the following drop still has kind etKey.
        ASSERT_EQ(control->SetTempletElement(good, nullptr, vecdraft::etKey), S_OK);
        EXPECT_EQ(control->SetTempletElement(row.data, nullptr, vecdraft::etElement), E_INVALIDARG);
        EXPECT_TRUE(com::Utf16ToUtf8(com::TakeErrorDescription()).starts_with("The element data is not a templet record: "));
        const auto [dropped, id] = DropAt(50, 50);
        ASSERT_TRUE(dropped);
        EXPECT_EQ(control->Document().FindElement(id)->GetKind(), etKey);
    }
    // An empty Variant is accepted and clears the templet, so the next drop makes nothing.
    ASSERT_EQ(control->SetTempletElement(Variant(), nullptr, vecdraft::etElement), S_OK);
    EXPECT_FALSE(DropAt(50, 50).first);
}

// A property list a host made for itself; a locked one fails to give values.
class THostList final : public com::ComImpl<vecdraft::IPropertiesStub> {
public:
    struct TItem {
        std::u16string name;
        Variant value;
        bool show;
    };
    THostList(std::vector<TItem> items, bool locked) : items_(std::move(items)), locked_(locked) {}

    HRESULT get_Count(std::int32_t* count) override {
        *count = static_cast<std::int32_t>(items_.size());
        return S_OK;
    }
    HRESULT get_Names(std::int32_t index, com::BString* name) override {
        *name = items_.at(static_cast<std::size_t>(index)).name;
        return S_OK;
    }
    // When locked, the list refuses to give values, with E_ACCESSDENIED and a description.
    // Otherwise a name that is not found leaves `value` untouched, and if a name were listed
    // twice, the last match would win.
    HRESULT get_Values(const com::BString& name, Variant* value) override {
        if (locked_)
            return ReportError(vecdraft::IID_IProperties, com::E_ACCESSDENIED, u"the list is locked");
        for (const TItem& item : items_)
            if (item.name == name)
                *value = item.value;
        return S_OK;
    }
    HRESULT get_ValueShow(std::int32_t index, com::VARIANT_BOOL* show) override {
        *show = items_.at(static_cast<std::size_t>(index)).show ? com::VARIANT_TRUE : com::VARIANT_FALSE;
        return S_OK;
    }
    HRESULT get_IsTitles(std::int32_t, com::VARIANT_BOOL* titles) override {
        *titles = com::VARIANT_FALSE;
        return S_OK;
    }

private:
    std::vector<TItem> items_;
    bool locked_;
};

// The drop copies the host's list; a list that fails to read leaves the
// templet set before as it was.
TEST_F(ControlTemplet, TheHostsPropertiesGoWithTheTempletAndAFailingListChangesNothing) {
    // Code is shown and Pressure is hidden, so the copied show flags can be told apart by index.
    const std::vector<THostList::TItem> items = {{u"Code", Variant::FromUtf8("V1"), true},
                                                 {u"Pressure", Variant::FromInt32(6), false}};
    const auto small = test::Plain(test::RectangleAround(test::P(0, 0), 10, 5));
    ASSERT_EQ(
        control->SetTempletElement(Record(*small), com::MakeObject<THostList>(items, false).Get(), vecdraft::etKey),
        S_OK)
        << com::Utf16ToUtf8(com::TakeErrorDescription());
    const auto large = test::Plain(test::RectangleAround(test::P(0, 0), 40, 20));
    // Reading the locked list fails. Its own error code and description come back through the
    // control, and the small templet set before remains.
    EXPECT_EQ(
        control->SetTempletElement(Record(*large), com::MakeObject<THostList>(items, true).Get(), vecdraft::etGeometry),
        com::E_ACCESSDENIED);
    EXPECT_EQ(com::Utf16ToUtf8(com::TakeErrorDescription()), "the list is locked");

    const auto [dropped, id] = DropAt(50, 50);
    const TElement* element = control->Document().FindElement(id);
    ASSERT_TRUE(element);
    EXPECT_EQ(element->GetKind(), etKey);
    // A width of 20 is the small rectangle's. The large templet would have given a wider element.
    EXPECT_NEAR(CADRectWidth(element->GetRect()), 20, 0.01);
    const TCustomProperties& properties = element->GetProperties();
    ASSERT_EQ(properties.GetCount(), 2);
    EXPECT_EQ(properties.GetValue("Code"), Variant::FromUtf8("V1"));
    EXPECT_EQ(properties.GetValue("Pressure"), Variant::FromInt32(6));
    EXPECT_TRUE(properties.GetValueShow(0));
    EXPECT_FALSE(properties.GetValueShow(1));
}

// Each comes as its kind's own interface; none when there is nothing to make.
TEST_F(ControlTemplet, ConnectorsAndGridsComeAsTheirOwnInterfaces) {
    ComPtr<vecdraft::IGridElement> grid;
    // An empty drawing gives the grid nothing to list, so the call succeeds but returns no grid.
    ASSERT_EQ(control->DrawElementListGrid({100, 100, 0}, grid.Put()), S_OK);
    EXPECT_FALSE(grid) << "an empty drawing lists nothing";

    ComPtr<vecdraft::IConnectorElement> connector;
    ASSERT_EQ(control->DrawConnector({10, 10, 0}, {60, 40, 0}, connector.Put()), S_OK)
        << com::Utf16ToUtf8(com::TakeErrorDescription());
    ASSERT_TRUE(connector);
    TxElementType kind = vecdraft::etGeometry;
    EXPECT_EQ(connector->get_ElementType(&kind), S_OK);
    EXPECT_EQ(kind, vecdraft::etConnector);

    ASSERT_EQ(control->SetTempletElement(Record(*test::Symbol(test::P(0, 0), "V1")), nullptr, vecdraft::etElement),
              S_OK);
    DropAt(120, 60);
    ASSERT_EQ(control->DrawElementListGrid({100, 100, 0}, grid.Put()), S_OK)
        << com::Utf16ToUtf8(com::TakeErrorDescription());
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->get_ElementType(&kind), S_OK);
    EXPECT_EQ(kind, vecdraft::etGrid);
    // The connector, the dropped symbol and the grid make three top-level elements.
    EXPECT_EQ(TopElements(), 3);

    // With editing disabled, DrawConnector still returns S_OK but makes no connector.
    control->EditService().SetEnabledEdit(false);
    ASSERT_EQ(control->DrawConnector({10, 10, 0}, {60, 40, 0}, connector.Put()), S_OK);
    EXPECT_FALSE(connector);
}

} // namespace
} // namespace zor
