/*
 * Tests what becomes of a control and the objects it handed out once the control is released or
 * its container widget is deleted. A bare control must take its view with it and leave the
 * container without children, including after a refused call. Once the host's container is gone,
 * the control, element, layer and control-window interfaces answer RPC_E_DISCONNECTED, with the
 * text "The drawing control is gone", and releasing the host fires no events.
 */
#include "HostFixture.h"

#include <QPointer>

namespace zor::vecdraft::test {
namespace {

TEST_F(HostTest, ReleasingAControlWithoutSinkOrToolFreesItAndItsView) {
    ComPtr<IVecdraft> control = CreateBare();
    ASSERT_TRUE(control);
    // A QPointer becomes null when its widget is destroyed, so it can watch the view's deletion
    // without dangling.
    const QPointer<QWidget> view = ViewOf(control.Get());
    ASSERT_TRUE(view);
    control.Reset();
    EXPECT_FALSE(view) << "the view goes with the control";

    control = CreateBare();
    // A refused call must not leave anything behind in the container once the control is released.
    EXPECT_EQ(control->SetCurrTool(u"NoSuchTool"), E_INVALIDARG);
    control.Reset();
    EXPECT_TRUE(container->children().isEmpty());
}

TEST_F(HostTest, AfterTheHostDeletedTheContainerCallsFailClearlyAndReleasingIsSafe) {
    TVecdraftHost host;
    ASSERT_EQ(host.Create(container.get()), S_OK) << LastError();
    int events = 0;
    host.Events.OnSelectionChange = [&] { ++events; };
    ComPtr<IElement> socket;
    ASSERT_EQ(host.Control()->DrawConnectorSocket({5, 5, 0}, socket.Put()), S_OK);
    ComPtr<ILayer> layer;
    ASSERT_EQ(host.Control()->get_Layers(0, layer.Put()), S_OK);
    // The events from drawing are discarded here, so that only events after the container's
    // deletion are counted.
    events = 0;

    // Deletes the container widget while the host and the wrappers are all still held.
    container.reset();
    EXPECT_EQ(host.View(), nullptr);
    std::int32_t count = 0;
    EXPECT_EQ(host.Control()->get_LayerCount(&count), RPC_E_DISCONNECTED);
    EXPECT_EQ(LastError(), "The drawing control is gone");
    EXPECT_EQ(host.Control()->SetCurrTool(u"SelectTool"), RPC_E_DISCONNECTED);
    TxElementType type{};
    EXPECT_EQ(socket->get_ElementType(&type), RPC_E_DISCONNECTED);
    VARIANT_BOOL visible = 0;
    EXPECT_EQ(layer->get_Visible(&visible), RPC_E_DISCONNECTED);
    QWidget other;
    EXPECT_EQ(ComPtr<IVecdraft>(host.Control()).As<IControlWindow>()->SetContainer(&other), RPC_E_DISCONNECTED);
    host.Release();
    EXPECT_EQ(events, 0);
}

TEST_F(HostTest, WrappersOutlivingTheControlFailClearly) {
    ComPtr<IVecdraft> control = CreateBare();
    ComPtr<IElement> socket;
    ASSERT_EQ(control->DrawConnectorSocket({5, 5, 0}, socket.Put()), S_OK);
    std::int32_t handle = 0;
    EXPECT_EQ(socket->get_Handle(&handle), S_OK);
    // A null out pointer is refused with E_POINTER while the control is still alive; this is
    // separate from the disconnected answer later.
    EXPECT_EQ(socket->get_Name(nullptr), E_POINTER);
    control.Reset();
    EXPECT_EQ(socket->get_Handle(&handle), RPC_E_DISCONNECTED);
    EXPECT_EQ(LastError(), "The drawing control is gone");
}

} // namespace
} // namespace zor::vecdraft::test
