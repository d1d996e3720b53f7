/*
 * Tests the control's outgoing events through its connection point. A WireSink records each
 * IDispatch::Invoke it receives: the dispid, the argument types and values, and whether the call
 * arrived while AddSocket was inside DrawConnectorSocket. EventsTest::Connect creates a bare
 * control, looks up the connection point for DIID_IVecdraftEvents and advises the sink on it.
 * TearDown unadvises before it releases the control. Each test drives Qt input or a drawing call,
 * then looks up the first recorded call with the wanted dispid. The last test moves from the raw
 * sink to TVecdraftHost, whose Events members are plain callbacks.
 */
#include "HostFixture.h"

#include "com/ComObject.h"

#include <algorithm>
#include <functional>

namespace zor::vecdraft::test {
namespace {

// One recorded Invoke. types[i] is the VARTYPE of args[i], and duringAdd copies the fixture's
// adding flag as it stood at the moment of the call.
struct Fired {
    DISPID dispid;
    std::vector<VARTYPE> types;
    std::vector<Variant> args;
    bool duringAdd;
};

// Keeps what arrives over the wire. Answers IDispatch always, the events
// interface only when asked to.
class WireSink final : public ComImpl<IDispatch> {
public:
    // adding_ is a reference to the fixture's flag, so every Invoke reads its current value rather
    // than a copy taken at construction. The flag must outlive every call the control makes into
    // the sink.
    WireSink(bool answersEvents, const bool& adding) : answersEvents_(answersEvents), adding_(adding) {}

    // Only Invoke records anything; the type-info and name-lookup members of IDispatch all refuse
    // with E_NOTIMPL.
    HRESULT GetTypeInfoCount(std::uint32_t*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(std::uint32_t, LCID, IUnknown**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(const GUID&, const char16_t* const*, std::uint32_t, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    // A flags value other than DISPATCH_METHOD fails the test without stopping the recording.
    // Arguments are kept in the order they are stored in params->args, and that is the order the
    // tests index later. The call always answers S_OK.
    HRESULT Invoke(DISPID member, const GUID&, LCID, std::uint16_t flags, DispParams* params, Variant*, ExcepInfo*,
                   std::uint32_t*) override {
        EXPECT_EQ(flags, DISPATCH_METHOD);
        Fired f{member, {}, {params->args.begin(), params->args.end()}, adding_};
        for (const Variant& v : f.args)
            f.types.push_back(v.Type());
        fired.push_back(std::move(f));
        return S_OK;
    }

    // Returns the first record with the dispid, or nullptr if there is none. The pointer points
    // into fired, so it dangles after a clear or after a push_back that reallocates; read it
    // before more events arrive.
    const Fired* Find(DISPID dispid) const {
        for (const Fired& f : fired)
            if (f.dispid == dispid)
                return &f;
        return nullptr;
    }

    std::vector<Fired> fired;

protected:
    // Hands out this as IDispatch for the events interface only when answersEvents_ is set;
    // otherwise the query is answered with nullptr. A sink made with false therefore answers
    // IDispatch alone.
    void* QueryExtraInterface(const GUID& iid) override {
        return answersEvents_ && iid == DIID_IVecdraftEvents ? static_cast<IDispatch*>(this) : nullptr;
    }

private:
    bool answersEvents_;
    const bool& adding_;
};

class EventsTest : public HostTest {
protected:
    // The steps run in order: create the control, take its view, make the sink, find the point,
    // then Advise. A failed ASSERT returns from Connect early. point_ is set only after Advise
    // succeeds, so TearDown unadvises only a point that really holds the cookie.
    void Connect(bool answersEvents) {
        control = CreateBare();
        ASSERT_TRUE(control);
        view = ViewOf(control.Get());
        sink = MakeObject<WireSink>(answersEvents, adding);
        ComPtr<IConnectionPoint> point;
        ASSERT_EQ(control.As<IConnectionPointContainer>()->FindConnectionPoint(DIID_IVecdraftEvents, point.Put()),
                  S_OK);
        ASSERT_EQ(point->Advise(sink->Unknown(), &cookie), S_OK);
        point_ = point;
    }
    // Unadvise runs while the control is still alive, so the control drops its reference to the
    // sink before the control is released.
    void TearDown() override {
        if (point_)
            point_->Unadvise(cookie);
        point_.Reset();
        control.Reset();
        HostTest::TearDown();
    }
    // adding is raised only around the call, so any event delivered synchronously from inside
    // DrawConnectorSocket is marked duringAdd. Because EXPECT is non-fatal, the flag is still
    // lowered when the draw fails.
    ComPtr<IElement> AddSocket() {
        ComPtr<IElement> socket;
        adding = true;
        EXPECT_EQ(control->DrawConnectorSocket({20, 30, 0}, socket.Put()), S_OK) << LastError();
        adding = false;
        return socket;
    }

    ComPtr<IVecdraft> control;
    QWidget* view = nullptr;
    ComPtr<WireSink> sink;
    bool adding = false;
    std::uint32_t cookie = 0;

private:
    ComPtr<IConnectionPoint> point_;
};

// The cases share one control, so their effects pile up from case to case: sockets accumulate, and
// the Leave case comes before the move that must raise OnViewMouseEnter.
TEST_F(EventsTest, EveryEventGoesOutWithItsDispidAndArgumentsInOrder) {
    Connect(true);
    // Down, up, click, double-click, enter and leave all expect seven arguments. The key events
    // expect two.
    const std::vector<VARTYPE> mouse{VT_I4, VT_I4, VT_I4, VT_I4, VT_R8, VT_R8, VT_R8};
    const std::vector<VARTYPE> key{VT_I4, VT_I4};
    struct Case {
        const char* name;
        std::function<void()> cause;
        DISPID dispid;
        std::vector<VARTYPE> types;
    };
    const Case cases[] = {
        {"OnViewAfterPaint",
         [&] {
             // A window paint after the drawing changed.
             AddSocket();
             view->repaint();
         },
         201, std::vector<VARTYPE>(4, VT_R8)},
        {"OnViewAfterRefresh", [&] { AddSocket(); }, 202, {}},
        {"OnViewHint",
         [&] {
             Mouse(view, QEvent::MouseMove, {100, 100});
             // Runs the event loop for 700 ms with the pointer resting at (100,100). The case
             // passes only if 203 has been recorded by then.
             QTest::qWait(700);
         },
         203,
         {}},
        {"OnViewChanged", [&] { container->resize(500, 380); }, 204, std::vector<VARTYPE>(6, VT_R8)},
        {"OnViewMouseMove",
         [&] {
             Mouse(view, QEvent::MouseMove, {60, 70});
         },
         205,
         {VT_I4, VT_I4, VT_I4, VT_R8, VT_R8, VT_R8}},
        {"OnElementAfterAdd", [&] { AddSocket(); }, 206, {VT_DISPATCH}},
        {"OnViewMouseDown",
         [&] {
             Click(view, {50, 60});
         },
         207, mouse},
        {"OnViewMouseUp",
         [&] {
             Click(view, {50, 60});
         },
         208, mouse},
        {"OnViewMouseClick",
         [&] {
             Click(view, {50, 60});
         },
         209, mouse},
        {"OnViewMouseDBClick",
         [&] {
             Click(view, {50, 60});
             // Qt's double-click sequence is press, release, double-click press, release; Click
             // supplies the first press and release.
             Mouse(view, QEvent::MouseButtonDblClick, {50, 60}, Qt::LeftButton);
             Mouse(view, QEvent::MouseButtonRelease, {50, 60}, Qt::LeftButton);
         },
         210, mouse},
        {"OnViewMouseLeave",
         [&] {
             // A Leave event is sent straight to the view, with no mouse move behind it.
             QEvent leave(QEvent::Leave);
             QApplication::sendEvent(view, &leave);
         },
         212, mouse},
        {"OnViewMouseEnter",
         [&] {
             Mouse(view, QEvent::MouseMove, {80, 90});
         },
         211, mouse},
        {"OnViewKeyDown", [&] { QTest::keyPress(view, Qt::Key_A); }, 213, key},
        {"OnViewKeyPress", [&] { QTest::keyPress(view, Qt::Key_A); }, 215, key},
        {"OnViewkeyUp", [&] { QTest::keyRelease(view, Qt::Key_A); }, 214, key},
        {"OnSelectionChange", [&] { AddSocket(); }, 216, {}},
    };
    // fired is cleared before each cause, so Find sees only what that cause produced. The ASSERT
    // stops the whole loop at the first event that was never fired.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sink->fired.clear();
        c.cause();
        const Fired* f = sink->Find(c.dispid);
        ASSERT_NE(f, nullptr) << "not fired";
        EXPECT_EQ(f->types, c.types);
    }

    // Arguments in the listed order: button, shift, window x, y, world x, y, z.
    sink->fired.clear();
    Click(view, {50, 60});
    const Fired* down = sink->Find(207);
    ASSERT_NE(down, nullptr);
    // Traced: a left click at window (50,60) gives button 0, window x 50 and window y 60.
    EXPECT_EQ(down->args[0], Variant::FromInt32(0));
    EXPECT_EQ(down->args[2], Variant::FromInt32(50));
    EXPECT_EQ(down->args[3], Variant::FromInt32(60));
    sink->fired.clear();
    QTest::keyPress(view, Qt::Key_A);
    // The key event carries the character code, so Qt::Key_A arrives as 'A'.
    EXPECT_EQ(sink->Find(213)->args[0], Variant::FromInt32('A'));
    // Releases A so that no key stays down once the test ends.
    QTest::keyRelease(view, Qt::Key_A);
}

// From the rows: left button adds 1, right adds 2 and Control adds 8. So Control with left is 9
// and Control with right is 10. Shift and Alt together add 36, which with the right button makes
// 38.
TEST_F(EventsTest, ShiftCarriesButtonsAndKeysAsBits) {
    Connect(true);
    struct Case {
        Qt::MouseButton button;
        Qt::KeyboardModifiers mods;
        std::int32_t buttonArg;
        std::int32_t shift;
    };
    const Case cases[] = {
        {Qt::LeftButton, Qt::ControlModifier, 0, 9},
        {Qt::RightButton, Qt::ShiftModifier | Qt::AltModifier, 1, 38},
        {Qt::LeftButton, {}, 0, 1},
        {Qt::RightButton, Qt::ControlModifier, 1, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shift);
        sink->fired.clear();
        // Press, check, then release at the same point, so that the next case starts with no
        // button held.
        Mouse(view, QEvent::MouseButtonPress, {70, 80}, c.button, c.mods);
        const Fired* down = sink->Find(207);
        ASSERT_NE(down, nullptr);
        EXPECT_EQ(down->args[0], Variant::FromInt32(c.buttonArg));
        EXPECT_EQ(down->args[1], Variant::FromInt32(c.shift));
        Mouse(view, QEvent::MouseButtonRelease, {70, 80}, c.button, c.mods);
    }
}

TEST_F(EventsTest, TheAddedElementArrivesBeforeTheAddReturns) {
    Connect(true);
    // AddSocket marks events that arrive inside the add, so duringAdd being true shows the event
    // was delivered before DrawConnectorSocket returned.
    const ComPtr<IElement> socket = AddSocket();
    ASSERT_TRUE(socket);
    const Fired* added = sink->Find(206);
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(added->duringAdd);
    const ComPtr<IElement> fired = added->args[0].Interface().As<IElement>();
    ASSERT_TRUE(fired);
    // The two handles start at different values, so equality can only come from both getters
    // writing the same handle.
    std::int32_t firedHandle = 0, returnedHandle = -1;
    TxElementType type{};
    EXPECT_EQ(fired->get_Handle(&firedHandle), S_OK);
    EXPECT_EQ(socket->get_Handle(&returnedHandle), S_OK);
    EXPECT_EQ(firedHandle, returnedHandle);
    EXPECT_EQ(fired->get_ElementType(&type), S_OK);
    EXPECT_EQ(type, etConnectorSocket);
}

TEST_F(EventsTest, ASinkWithoutTheEventsInterfaceHearsNothing) {
    // Connect still asserts that Advise succeeds, so the connection is accepted even though no
    // event reaches the sink.
    Connect(false);
    ASSERT_TRUE(AddSocket());
    view->repaint();
    Click(view, {50, 60});
    QTest::keyClick(view, Qt::Key_A);
    EXPECT_TRUE(sink->fired.empty());
}

TEST_F(EventsTest, WithoutASinkTheControlWorksAndFiresNothing) {
    // Connect is never called, so point_ stays empty and TearDown skips Unadvise. The test passes
    // if the drawing, paint and click complete with no sink attached.
    control = CreateBare();
    view = ViewOf(control.Get());
    ASSERT_TRUE(AddSocket());
    view->repaint();
    Click(view, {50, 60});
}

TEST_F(HostTest, TheHostWrapperTurnsEventsIntoCallbacks) {
    TVecdraftHost host;
    std::vector<std::string> log;
    // The callbacks are assigned before Create.
    host.Events.OnViewMouseDown = [&](TxMouseButton b, std::int32_t shift, std::int32_t x, std::int32_t y, double,
                                      double, double) {
        log.push_back("down " + std::to_string(b) + " " + std::to_string(shift) + " " + std::to_string(x) + "," +
                      std::to_string(y));
    };
    host.Events.OnElementAfterAdd = [&](IElement* element) {
        TxElementType type{};
        element->get_ElementType(&type);
        log.push_back("added " + std::to_string(type));
    };
    host.Events.OnSelectionChange = [&] { log.push_back("selection"); };
    ASSERT_EQ(host.Create(container.get()), S_OK) << LastError();
    Mouse(host.View(), QEvent::MouseButtonPress, {30, 40}, Qt::LeftButton, Qt::ControlModifier);
    Mouse(host.View(), QEvent::MouseButtonRelease, {30, 40}, Qt::LeftButton, Qt::ControlModifier);
    ComPtr<IElement> socket;
    ASSERT_EQ(host.Control()->DrawConnectorSocket({0, 0, 0}, socket.Put()), S_OK);
    ASSERT_GE(log.size(), 2u);
    // The first logged event is the press: button 0, and shift 9 (left 1 plus Control 8), at
    // window (30,40).
    EXPECT_EQ(log[0], "down 0 9 30,40");
    EXPECT_NE(std::find(log.begin(), log.end(), "added 5"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "selection"), log.end());
    host.Release();
    // After Release the host no longer hands out a control.
    EXPECT_EQ(host.Control(), nullptr);
}

} // namespace
} // namespace zor::vecdraft::test
