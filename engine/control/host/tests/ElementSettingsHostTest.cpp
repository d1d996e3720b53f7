/*
 * Tests reach a connector socket's style, property list and connection points through the wrapper
 * objects of a bare control, and also a property list created on its own. The first test shows
 * that a socket's style accepts fill settings but does not keep them. It also shows that property
 * names are matched without regard to case, and that every wrapper fails with RPC_E_DISCONNECTED
 * once the control is released. The second test shows that a standalone property list keeps names
 * in the order they were added, but refuses labels and some renames.
 */
#include "HostFixture.h"

#include "com/SafeArray.h"
#include "com/VariantConvert.h"

namespace zor::vecdraft::test {
namespace {

TEST_F(HostTest, AHostReadsAndChangesAnElementsStylePropertiesAndPoints) {
    ComPtr<IVecdraft> control = CreateBare();
    ComPtr<IElement> socket;
    ASSERT_EQ(control->DrawConnectorSocket({5, 5, 0}, socket.Put()), S_OK);

    // A socket draws with a line style: no fill, no font.
    ComPtr<IStyle> style;
    ASSERT_EQ(socket->get_Style(style.Put()), S_OK) << LastError();
    ASSERT_EQ(style->put_LineColor(0x0000FF), S_OK);
    OLE_COLOR color = 0;
    EXPECT_EQ(style->get_LineColor(&color), S_OK);
    EXPECT_EQ(color, 0x0000FFu);
    // The fill colour is accepted with S_OK yet not kept: the read below still gives 0.
    EXPECT_EQ(style->put_FillColor(0x00FF00), S_OK);
    EXPECT_EQ(style->get_FillColor(&color), S_OK);
    EXPECT_EQ(color, 0u);
    ComPtr<IFont> font;
    // The call succeeds but hands back no font object.
    EXPECT_EQ(style->get_Font(font.Put()), S_OK);
    EXPECT_FALSE(font);

    ComPtr<IProperties> properties;
    ASSERT_EQ(socket->get_Properties(properties.Put()), S_OK);
    std::int32_t index = -1;
    ASSERT_EQ(properties->Add(u"Code", Variant::FromUtf8("S1"), &index), S_OK);
    // The first property added gets index 0.
    EXPECT_EQ(index, 0);
    Variant value;
    // The name was added as "Code" and is found as "CODE", so lookup ignores case.
    ASSERT_EQ(properties->get_Values(u"CODE", &value), S_OK);
    EXPECT_EQ(VariantToUtf8(value), "S1");

    ComPtr<IPoints> points;
    ASSERT_EQ(socket->get_ConnectionPoints(points.Put()), S_OK);
    ASSERT_EQ(points->get_Points(&value), S_OK);
    EXPECT_EQ(value.Array().ElementCount(), 3u);
    TxCADPoint point{};
    EXPECT_EQ(points->get_Items(1, &point), E_INVALIDARG);

    // Two reads give two wrappers over the one style.
    ComPtr<IStyle> again;
    ASSERT_EQ(socket->get_Style(again.Put()), S_OK);
    // Each get_Style makes a new wrapper, yet both reach the same style, so the second read sees
    // the colour set through the first.
    EXPECT_NE(again.Get(), style.Get());
    EXPECT_EQ(again->get_LineColor(&color), S_OK);
    EXPECT_EQ(color, 0x0000FFu);

    // Releasing the last reference to the control cuts off every wrapper still held. Each later
    // call fails, and LastError gives the text of the failure.
    control.Reset();
    EXPECT_EQ(style->get_LineColor(&color), RPC_E_DISCONNECTED);
    EXPECT_EQ(properties->get_Values(u"Code", &value), RPC_E_DISCONNECTED);
    std::int32_t count = 0;
    EXPECT_EQ(points->get_Count(&count), RPC_E_DISCONNECTED);
    EXPECT_EQ(LastError(), "The drawing control is gone");
}

TEST_F(HostTest, AHostsOwnPropertiesObjectKeepsAListWithoutLabels) {
    ComPtr<IProperties> properties;
    // The property list is created straight from its class, with no control behind it.
    ASSERT_EQ(CreateInstance(CLSID_Properties, properties), S_OK) << LastError();
    ASSERT_EQ(properties->put_Values(u"Code", Variant::FromUtf8("P1")), S_OK);
    ASSERT_EQ(properties->put_Values(u"Bore", Variant::FromInt32(32)), S_OK);
    std::int32_t count = 0;
    ASSERT_EQ(properties->get_Count(&count), S_OK);
    EXPECT_EQ(count, 2);
    BString name;
    // Index 1 is "Bore", the second name added, so names keep the order they were added in.
    ASSERT_EQ(properties->get_Names(1, &name), S_OK);
    EXPECT_EQ(name, u"Bore");
    EXPECT_EQ(properties->put_IsLabel(u"Code", VARIANT_TRUE), E_FAIL);
    // The new name "code" differs only in case from the existing "Code", and it is refused with
    // E_INVALIDARG.
    EXPECT_EQ(properties->put_Names(1, u"code"), E_INVALIDARG);
    ASSERT_EQ(properties->Clear(), S_OK);
    ASSERT_EQ(properties->get_Count(&count), S_OK);
    EXPECT_EQ(count, 0);
}

} // namespace
} // namespace zor::vecdraft::test
