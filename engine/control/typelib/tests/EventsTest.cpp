/*
 * Checks the event side of the library in both directions. The Fire helpers are called against
 * WireSink, a raw dispatch sink that records the DISPID, flags, argument types and values it is
 * invoked with. The order of the events handler's dispatch table is compared with the expected
 * list. Recorder then implements the typed handler stub and is reached through its IVecdraftEvents
 * interface. This shows the same Invoke calls decoded back into typed method calls.
 */
#include "typelib/VecdraftControl.h"
#include "typelib/VecdraftControlStubs.h"

#include "com/ComObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace zor::vecdraft {
namespace {

// Keeps what arrives over the wire: the DISPID and the argument types.
class WireSink final : public ComImpl<IVecdraftEvents> {
public:
    // These return E_NOTIMPL; everything the tests check arrives through Invoke.
    HRESULT GetTypeInfoCount(std::uint32_t*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(std::uint32_t, LCID, IUnknown**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(const GUID&, const char16_t* const*, std::uint32_t, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT Invoke(DISPID member, const GUID&, LCID, std::uint16_t flags, DispParams* params, Variant*, ExcepInfo*,
                   std::uint32_t*) override {
        dispid = member;
        this->flags = flags;
        // The sink is reused across events, so on every call the types are cleared and the
        // arguments replaced.
        types.clear();
        args.assign(params->args.begin(), params->args.end());
        for (const Variant& v : args)
            types.push_back(v.Type());
        return S_OK;
    }

    DISPID dispid = 0;
    std::uint16_t flags = 0;
    std::vector<VARTYPE> types;
    std::vector<Variant> args;
};

// An empty element stub, passed where an event carries an IElement.
class Element final : public ComImpl<IElementStub> {};

TEST(Events, EachEventGoesOutWithItsDispidAndArgumentTypesInOrder) {
    const ComPtr<WireSink> sink = MakeObject<WireSink>();
    const ComPtr<Element> element = MakeObject<Element>();
    IDispatch* s = sink.Get();
    // Mouse events send button, shift, x and y as 32-bit integers, followed by three world
    // coordinates as doubles.
    const std::vector<VARTYPE> mouse{VT_I4, VT_I4, VT_I4, VT_I4, VT_R8, VT_R8, VT_R8};
    const std::vector<VARTYPE> key{VT_I4, VT_I4};
    struct Case {
        const char* name;
        std::function<HRESULT()> fire;
        DISPID dispid;
        std::vector<VARTYPE> types;
    };
    const Case cases[] = {
        {"OnViewAfterPaint", [&] { return FireOnViewAfterPaint(s, 1, 2, 3, 4); }, 201, {VT_R8, VT_R8, VT_R8, VT_R8}},
        {"OnViewAfterRefresh", [&] { return FireOnViewAfterRefresh(s); }, 202, {}},
        {"OnViewHint", [&] { return FireOnViewHint(s); }, 203, {}},
        {"OnViewChanged", [&] { return FireOnViewChanged(s, 1, 2, 3, 4, 5, 6); }, 204, std::vector<VARTYPE>(6, VT_R8)},
        {"OnElementAfterAdd", [&] { return FireOnElementAfterAdd(s, element.Get()); }, 206, {VT_DISPATCH}},
        {"OnViewMouseMove",
         [&] { return FireOnViewMouseMove(s, 9, 1, 2, 3, 4, 5); },
         205,
         {VT_I4, VT_I4, VT_I4, VT_R8, VT_R8, VT_R8}},
        {"OnViewMouseDown", [&] { return FireOnViewMouseDown(s, mbRight, 38, 1, 2, 3, 4, 5); }, 207, mouse},
        {"OnViewMouseUp", [&] { return FireOnViewMouseUp(s, mbLeft, 0, 1, 2, 3, 4, 5); }, 208, mouse},
        {"OnViewMouseClick", [&] { return FireOnViewMouseClick(s, mbLeft, 0, 1, 2, 3, 4, 5); }, 209, mouse},
        {"OnViewMouseDBClick", [&] { return FireOnViewMouseDBClick(s, mbLeft, 0, 1, 2, 3, 4, 5); }, 210, mouse},
        {"OnViewMouseEnter", [&] { return FireOnViewMouseEnter(s, mbLeft, 0, 1, 2, 3, 4, 5); }, 211, mouse},
        {"OnViewMouseLeave", [&] { return FireOnViewMouseLeave(s, mbMiddle, 0, 1, 2, 3, 4, 5); }, 212, mouse},
        {"OnViewKeyDown", [&] { return FireOnViewKeyDown(s, 65, 8); }, 213, key},
        {"OnViewkeyUp", [&] { return FireOnViewkeyUp(s, 65, 8); }, 214, key},
        {"OnViewKeyPress", [&] { return FireOnViewKeyPress(s, 65, 8); }, 215, key},
        {"OnSelectionChange", [&] { return FireOnSelectionChange(s); }, 216, {}},
    };
    // The handler's table must list the events in the same order as the cases, which is not DISPID
    // order: OnElementAfterAdd at 206 comes before OnViewMouseMove at 205.
    const DispatchTable& table = DispatchTableOf<IVecdraftEventsHandler>();
    ASSERT_EQ(table.members.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        // Each fire must go out as a method call with its DISPID and its argument types in
        // parameter order.
        ASSERT_EQ(c.fire(), S_OK);
        EXPECT_EQ(sink->dispid, c.dispid);
        EXPECT_EQ(sink->flags, DISPATCH_METHOD);
        EXPECT_EQ(sink->types, c.types);
        EXPECT_STREQ(table.members[i].name, c.name) << "the library's order";
        EXPECT_EQ(table.members[i].dispid, c.dispid);
    }
    // Argument values follow parameter order: mbRight is sent as Int32 1, y sits at index 3 and
    // the second world coordinate at index 5.
    FireOnViewMouseDown(s, mbRight, 38, 10, 20, 1.5, 2.5, 0);
    EXPECT_EQ(sink->args[0], Variant::FromInt32(1));
    EXPECT_EQ(sink->args[1], Variant::FromInt32(38));
    EXPECT_EQ(sink->args[3], Variant::FromInt32(20));
    EXPECT_EQ(sink->args[5], Variant::FromDouble(2.5));
    // With no sink, a fire reports E_POINTER.
    EXPECT_EQ(FireOnViewHint(nullptr), E_POINTER);
}

// A sink written against the handler receives the events decoded.
class Recorder final : public ComImpl<IVecdraftEventsHandlerStub> {
public:
    // Logs button, shift, x, y and the second world coordinate; std::to_string formats 2.5 as
    // 2.500000.
    HRESULT OnViewMouseDown(TxMouseButton button, std::int32_t shift, std::int32_t x, std::int32_t y, double, double wy,
                            double) override {
        log += "down " + std::to_string(button) + " " + std::to_string(shift) + " " + std::to_string(x) + "," +
               std::to_string(y) + " " + std::to_string(wy) + ";";
        return S_OK;
    }
    HRESULT OnElementAfterAdd(IElement* element) override {
        added = element;
        return S_OK;
    }
    HRESULT OnViewkeyUp(std::int32_t key, std::int32_t shift) override {
        log += "up " + std::to_string(key) + " " + std::to_string(shift) + ";";
        return S_OK;
    }

    std::string log;
    // Stays null until OnElementAfterAdd runs.
    IElement* added = nullptr;
};

TEST(Events, AHandlerSinkReceivesTheEventsDecoded) {
    const ComPtr<Recorder> recorder = MakeObject<Recorder>();
    // The control keeps the sink as the events interface it queried for.
    const ComPtr<IVecdraftEvents> sink = ComPtr<IUnknown>(recorder->Unknown()).As<IVecdraftEvents>();
    ASSERT_TRUE(sink);
    const ComPtr<Element> element = MakeObject<Element>();

    EXPECT_EQ(FireOnViewMouseDown(sink.Get(), mbLeft, 9, 10, 20, 1, 2.5, 3), S_OK);
    EXPECT_EQ(FireOnViewkeyUp(sink.Get(), 65, 4), S_OK);
    EXPECT_EQ(FireOnElementAfterAdd(sink.Get(), element.Get()), S_OK);
    // mbLeft decodes to 0, and the element event adds nothing to the log.
    EXPECT_EQ(recorder->log, "down 0 9 10,20 2.500000;up 65 4;");
    EXPECT_EQ(recorder->added, static_cast<IElement*>(element.Get()));
    EXPECT_EQ(FireOnViewHint(sink.Get()), E_NOTIMPL) << "what the sink does not handle";
}

} // namespace
} // namespace zor::vecdraft
