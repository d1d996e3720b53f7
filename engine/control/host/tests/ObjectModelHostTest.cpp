/*
 * This test drives a control created through TVecdraftHost inside the fixture's container. It
 * checks that an element list fetched early still shows elements drawn later, and that a socket
 * gets the plain element wrapper. It also checks that out-of-range layer numbers are ignored and
 * that setting a list's centre moves every member by one offset. It ends with the error texts for
 * bad indexes, renaming a layer, the empty title list and the selection after drawing.
 */
#include "HostFixture.h"

namespace zor::vecdraft::test {
namespace {

// This helper reads an element's centre. A failed call is recorded as a test failure without
// stopping the test, and a zero point is returned.
TxCADPoint CentreOf(IElement* element) {
    TxCADPoint centre{};
    EXPECT_EQ(element->get_Center(&centre), S_OK);
    return centre;
}

TEST_F(HostTest, AHostReadsAndMovesTheDrawingThroughTheObjectModel) {
    TVecdraftHost host;
    ASSERT_EQ(host.Create(container.get()), S_OK) << LastError();
    IVecdraft* control = host.Control();
    ComPtr<IElement> socket;
    ASSERT_EQ(control->DrawConnectorSocket({10, 10, 0}, socket.Put()), S_OK);
    ComPtr<IElements> elements;
    ASSERT_EQ(control->get_Elements(elements.Put()), S_OK);
    ComPtr<IElement> other;
    // The second socket is drawn after the list was fetched, so the count below shows that the
    // list is read live.
    ASSERT_EQ(control->DrawConnectorSocket({30, -10, 0}, other.Put()), S_OK);
    std::int32_t count = 0;
    ASSERT_EQ(elements->get_Count(&count), S_OK);
    EXPECT_EQ(count, 2) << "the list shows later additions";

    // A socket gets the plain wrapper.
    EXPECT_FALSE(socket.As<IConnectorElement>());
    TxElementType kind{};
    ASSERT_EQ(socket->get_ElementType(&kind), S_OK);
    EXPECT_EQ(kind, etConnectorSocket);

    std::int32_t layers = 0;
    ASSERT_EQ(control->get_LayerCount(&layers), S_OK);
    struct Case {
        std::int32_t put, layer;
    };
    // Each case gives the layer to set and the layer expected back. The values -1 and the layer
    // count are out of range, so they leave the socket on layer 0. Setting 3 moves the socket
    // there, and setting 0 moves it back.
    for (const Case& c : {Case{-1, 0}, Case{layers, 0}, Case{0, 0}, Case{3, 3}, Case{0, 0}}) {
        ASSERT_EQ(socket->put_LayerID(c.put), S_OK) << LastError();
        std::int32_t layer = -2;
        ASSERT_EQ(socket->get_LayerID(&layer), S_OK);
        EXPECT_EQ(layer, c.layer) << c.put;
    }

    // Two sockets without owner move together by the same offset.
    TxCADPoint centre{};
    // The centre of sockets at (10,10) and (30,-10) is (20,0).
    ASSERT_EQ(elements->get_Center(&centre), S_OK);
    EXPECT_DOUBLE_EQ(centre.x, 20);
    EXPECT_DOUBLE_EQ(centre.y, 0);
    // Moving the centre from (20,0) to (120,50) is an offset of (100,50). This puts the first
    // socket at (110,60) and the other at (130,40).
    ASSERT_EQ(elements->put_Center({120, 50, 0}), S_OK) << LastError();
    EXPECT_DOUBLE_EQ(CentreOf(socket.Get()).x, 110);
    EXPECT_DOUBLE_EQ(CentreOf(socket.Get()).y, 60);
    EXPECT_DOUBLE_EQ(CentreOf(other.Get()).x, 130);
    EXPECT_DOUBLE_EQ(CentreOf(other.Get()).y, 40);
    ComPtr<IElement> missing;
    // The list holds two elements, so index 2 is one past the end.
    EXPECT_EQ(elements->get_Items(2, missing.Put()), E_INVALIDARG);
    EXPECT_EQ(LastError(), "List index out of bounds (2)");

    ComPtr<ILayer> layer;
    // The layer count is itself out of range. The error text shows that this control has 8 layers.
    EXPECT_EQ(control->get_Layers(layers, layer.Put()), E_INVALIDARG);
    EXPECT_EQ(LastError(), "List index out of bounds (8)");
    ASSERT_EQ(control->get_Layers(1, layer.Put()), S_OK);
    ASSERT_EQ(layer->put_Name(u"Druckluft"), S_OK);
    BString name;
    ASSERT_EQ(layer->get_Name(&name), S_OK);
    EXPECT_EQ(name, u"Druckluft");

    ComPtr<ITitles> titles;
    ASSERT_EQ(control->get_AllTitles(titles.Put()), S_OK);
    ASSERT_EQ(titles->Count(&count), S_OK);
    EXPECT_EQ(count, 0);
    ComPtr<IElements> selection;
    ASSERT_EQ(control->get_Selection(selection.Put()), S_OK);
    ASSERT_EQ(selection->get_Count(&count), S_OK);
    EXPECT_EQ(count, 1) << "the socket drawn last is selected";
}

} // namespace
} // namespace zor::vecdraft::test
