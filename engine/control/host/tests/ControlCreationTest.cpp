/*
 * Tests a control created through TVecdraftHost and through the library's exported entry points.
 * It checks that the view is placed in the host's container, the default layers, scale and tool
 * list, that error text reaches both direct and late-bound callers, selecting a tool by name, the
 * registry entries written and removed, and when the library may unload. Each test builds its own
 * host on the fixture's container. A tool the control lacks is reported by name instead of
 * stopping the run.
 */
#include "HostFixture.h"

#include "com/UserRegistry.h"

#include <algorithm>
#include <array>

namespace zor::vecdraft::test {
namespace {

// The tools a control must offer, in the order GetToolName must return them. The first test
// compares the whole list, so order matters as much as membership.
const std::array<const char*, 19> kToolNames = {
    "TSelectTool",
    "TViewZoomTool",
    "TViewMoveTool",
    "TRectangleTool",
    "TCircleTool",
    "TPolyLineTool",
    "TPolygonTool",
    "TTextTool",
    "TImageTool",
    "TLineTool",
    "TArcTool",
    "TEllipseTool",
    "TSquareTool",
    "TIsocelesTriangleTool",
    "TArrowLineTool",
    "TConnectionPointTool",
    "TConnectorLineTool",
    "TEllipseBy3PointTool",
    "TCreateConnectorTool",
};

// Reads every tool name by index from 0 to count-1. A failed GetToolName is recorded as a test
// failure, and whatever name then holds is still pushed, so the list length stays count.
std::vector<std::string> ToolNames(IControlTools* tools) {
    std::int32_t count = 0;
    EXPECT_EQ(tools->GetToolCount(&count), S_OK);
    std::vector<std::string> names;
    for (std::int32_t i = 0; i < count; ++i) {
        BString name;
        EXPECT_EQ(tools->GetToolName(i, &name), S_OK);
        names.push_back(Utf16ToUtf8(name));
    }
    return names;
}

std::string CurrentTool(IControlTools* tools) {
    BString name;
    EXPECT_EQ(tools->GetCurrentToolName(&name), S_OK);
    return Utf16ToUtf8(name);
}

// The tools of the list that the control does not offer (their classes are
// not built into it yet).
std::string Missing(const std::vector<std::string>& names) {
    // Joins the absent names with ", ". With names lacking TArcTool and TEllipseTool the result is
    // "TArcTool, TEllipseTool"; it is empty when nothing is missing.
    std::string missing;
    for (const char* name : kToolNames)
        if (std::find(names.begin(), names.end(), name) == names.end())
            missing += std::string(missing.empty() ? "" : ", ") + name;
    return missing;
}

TEST_F(HostTest, ANewControlHasEightLayersOnlyTheFirstInUseHalfScaleAndTheToolsInOrder) {
    TVecdraftHost host;
    ASSERT_EQ(host.Create(container.get()), S_OK) << LastError();
    ASSERT_NE(host.View(), nullptr);
    EXPECT_EQ(host.View()->parentWidget(), container.get());
    EXPECT_EQ(host.View()->size(), container->size());

    std::int32_t count = 0;
    ASSERT_EQ(host.Control()->get_LayerCount(&count), S_OK);
    EXPECT_EQ(count, 8);
    for (std::int32_t i = 0; i < count; ++i) {
        SCOPED_TRACE("layer " + std::to_string(i));
        ComPtr<ILayer> layer;
        ASSERT_EQ(host.Control()->get_Layers(i, layer.Put()), S_OK);
        // Each flag starts at 1, which is neither VARIANT_TRUE nor VARIANT_FALSE, so a getter that
        // writes nothing fails both expectations.
        VARIANT_BOOL visible = 1, capture = 1, printed = 1;
        EXPECT_EQ(layer->get_Visible(&visible), S_OK);
        EXPECT_EQ(layer->get_Capture(&capture), S_OK);
        EXPECT_EQ(layer->get_Printed(&printed), S_OK);
        const VARIANT_BOOL expected = i == 0 ? VARIANT_TRUE : VARIANT_FALSE;
        EXPECT_EQ(visible, expected);
        EXPECT_EQ(capture, expected);
        EXPECT_EQ(printed, expected);
    }
    ComPtr<ILayer> none;
    // Index 8 is one past the last layer: the call must fail and leave error text.
    EXPECT_TRUE(Failed(host.Control()->get_Layers(8, none.Put())));
    EXPECT_FALSE(LastError().empty());

    double scale = 0;
    ASSERT_EQ(host.Control()->get_DisplayScale(&scale), S_OK);
    EXPECT_EQ(scale, 0.5);

    const std::vector<std::string> names = ToolNames(host.Tools());
    EXPECT_EQ(names, std::vector<std::string>(kToolNames.begin(), kToolNames.end()))
        << "tools not built into the control yet: " << Missing(names);
    EXPECT_EQ(CurrentTool(host.Tools()), "TSelectTool");
}

TEST_F(HostTest, AFailingMemberSaysWhyThroughTheGuard) {
    TVecdraftHost host;
    ASSERT_EQ(host.Create(container.get()), S_OK) << LastError();
    ComPtr<ILayer> layer;
    // An index out of range: the failure code must be negative, the out pointer must stay null and
    // a text must be set.
    const HRESULT early = host.Control()->get_Layers(99, layer.Put());
    EXPECT_LT(early, 0);
    EXPECT_EQ(layer.Get(), nullptr);
    const std::string text = LastError();
    EXPECT_FALSE(text.empty());
    // Through late binding the text arrives with the code.
    std::vector<Variant> args{Variant::FromInt32(99)};
    DispParams params{args};
    Variant result;
    ExcepInfo info;
    // The same index 99 passed as a property get through Invoke must give DISP_E_EXCEPTION. Its
    // scode and description must equal the direct call's code and text.
    EXPECT_EQ(host.Control()->Invoke(241, GUID_NULL, 0, DISPATCH_PROPERTYGET, &params, &result, &info, nullptr),
              DISP_E_EXCEPTION);
    EXPECT_EQ(info.scode, early);
    EXPECT_EQ(com::Utf16ToUtf8(info.description), text);
}

TEST_F(HostTest, SetCurrToolFindsToolsByNameWithoutCase) {
    TVecdraftHost host;
    ASSERT_EQ(host.Create(container.get()), S_OK) << LastError();
    const std::vector<std::string> names = ToolNames(host.Tools());
    struct Case {
        const char16_t* name;
        const char* current;
    };
    // The names leave out the leading T and match in any case. "IsocelestriangleTool" differs from
    // the class name in the case of one letter and still matches.
    const Case cases[] = {
        {u"SelectTool", "TSelectTool"},
        {u"selecttool", "TSelectTool"},
        {u"SELECTTOOL", "TSelectTool"},
        {u"IsocelestriangleTool", "TIsocelesTriangleTool"},
        {u"LineTool", "TLineTool"},
        {u"ArrowLineTool", "TArrowLineTool"},
        {u"connectorlinetool", "TConnectorLineTool"},
        {u"ViewZoomTool", "TViewZoomTool"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.name));
        // A tool the control lacks fails the test once and is skipped, so the remaining cases
        // still run.
        if (std::find(names.begin(), names.end(), c.current) == names.end()) {
            ADD_FAILURE() << c.current << " is not built into the control yet";
            continue;
        }
        EXPECT_EQ(host.Control()->SetCurrTool(c.name), S_OK) << LastError();
        EXPECT_EQ(CurrentTool(host.Tools()), c.current);
    }
}

TEST_F(HostTest, AnUnknownToolNameLeavesNoToolCurrentAndSaysWhy) {
    TVecdraftHost host;
    ASSERT_EQ(host.Create(container.get()), S_OK) << LastError();
    int downs = 0;
    host.Events.OnViewMouseDown = [&](TxMouseButton, std::int32_t, std::int32_t, std::int32_t, double, double, double) {
        ++downs;
    };
    // The name compared gets a T in front, so the full class name matches nothing.
    for (const char16_t* name : {u"TSelectTool", u"NoSuchTool", u""}) {
        SCOPED_TRACE(Utf16ToUtf8(name));
        // Each refused name answers E_INVALIDARG with the name quoted in the text, the empty name
        // included. It leaves no tool current, not the TSelectTool that was current before.
        EXPECT_EQ(host.Control()->SetCurrTool(name), E_INVALIDARG);
        EXPECT_EQ(LastError(), "There is no tool named \"" + Utf16ToUtf8(name) + "\"");
        EXPECT_EQ(CurrentTool(host.Tools()), "");
    }
    // With no tool current a click still raises exactly one OnViewMouseDown, so the host's mouse
    // events do not depend on a tool.
    Click(host.View(), {40, 50});
    EXPECT_EQ(downs, 1) << "mouse events still reach the host";
}

TEST_F(HostTest, RegisteringWritesTheControlsEntriesAndUnregisteringRemovesThem) {
    const UserRegistry registry;
    // Nothing is registered in this test, so the values must already be present; the server path
    // is compared in its canonical form.
    const std::string path = fs::canonical(ControlLibrary()).string();
    const std::string control = "CLSID\\{7F0517A8-3D70-4441-A007-4E7FE48C99D3}";
    const std::string properties = "CLSID\\{50FA4FD4-5025-4276-BEF8-8A0AEC5B14F7}";
    const std::string libid = "{7F549A0C-72AC-41A6-AA09-92FBAE554C89}";
    struct Value {
        std::string key;
        std::string name;
        std::string data;
    };
    // Each row holds a key, a value name and the data. The MiscStatus\1 entry is compared as the
    // decimal text of 0x32191.
    const Value values[] = {
        {control, "", "Vecdraft Control"},
        {control + "\\InprocServer32", "", path},
        {control + "\\InprocServer32", "ThreadingModel", "Apartment"},
        {control + "\\MiscStatus", "", "0"},
        {control + "\\MiscStatus\\1", "", std::to_string(0x32191)},
        {control + "\\ToolboxBitmap32", "", path + ", 1"},
        {control + "\\Control", "", ""},
        {control + "\\TypeLib", "", libid},
        {control + "\\ProgID", "", "VecdraftControl.Vecdraft"},
        {"VecdraftControl.Vecdraft\\CLSID", "", "{7F0517A8-3D70-4441-A007-4E7FE48C99D3}"},
        {properties + "\\InprocServer32", "", path},
        {properties + "\\InprocServer32", "ThreadingModel", "Apartment"},
        {properties + "\\ProgID", "", "VecdraftControl.Properties"},
        {"TypeLib\\" + libid + "\\1.0", "", "VecdraftControl Library"},
        {"TypeLib\\" + libid + "\\1.0\\409\\linux64", "", path},
    };
    for (const Value& v : values)
        EXPECT_EQ(registry.ReadString(v.key, v.name), v.data) << v.key << " " << v.name;

    // Unregistering must remove the class, program id and type library trees whole. After that,
    // creating by class id reports the class as not registered.
    ASSERT_EQ(Entry<DllUnregisterServerFn>("DllUnregisterServer")(), S_OK) << LastError();
    for (const std::string& key : {control, properties, std::string("VecdraftControl.Vecdraft"),
                                   std::string("VecdraftControl.Properties"), "TypeLib\\" + libid})
        EXPECT_FALSE(registry.KeyExists(key)) << key;
    ComPtr<IVecdraft> gone;
    EXPECT_EQ(CreateInstance(CLSID_Vecdraft, gone), REGDB_E_CLASSNOTREG);
}

TEST_F(HostTest, TheLibraryServesItsTwoClassesOnlyAndStaysWhileObjectsLive) {
    const auto getClassObject = Entry<DllGetClassObjectFn>("DllGetClassObject");
    const auto canUnloadNow = Entry<DllCanUnloadNowFn>("DllCanUnloadNow");
    // An identifier that no class of the library serves; asking for its factory must fail with
    // CLASS_E_CLASSNOTAVAILABLE and leave factory empty.
    constexpr GUID unknown{0x7F0517A8, 0x3D70, 0x4441, {0xA0, 0x07, 0x4E, 0x7F, 0xE4, 0x8C, 0x99, 0xD4}};
    ComPtr<IClassFactory> factory;
    EXPECT_EQ(getClassObject(unknown, IID_IClassFactory, factory.PutVoid()), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_FALSE(factory);
    EXPECT_EQ(canUnloadNow(), S_OK);

    ComPtr<IProperties> properties;
    ASSERT_EQ(CreateInstance(CLSID_Properties, properties), S_OK) << LastError();
    // A live Properties object keeps the library loaded until it is released.
    EXPECT_EQ(canUnloadNow(), S_FALSE);
    properties.Reset();
    EXPECT_EQ(canUnloadNow(), S_OK);

    ComPtr<IVecdraft> control = CreateBare();
    ASSERT_TRUE(control);
    ComPtr<IElement> socket;
    ASSERT_EQ(control->DrawConnectorSocket({10, 10, 0}, socket.Put()), S_OK) << LastError();
    ASSERT_TRUE(socket);
    // The element wrapper outlives the control that made it, and on its own keeps the library
    // loaded.
    control.Reset();
    EXPECT_EQ(canUnloadNow(), S_FALSE) << "an element wrapper lives";
    socket.Reset();
    EXPECT_EQ(canUnloadNow(), S_OK);

    ASSERT_EQ(getClassObject(CLSID_Vecdraft, IID_IClassFactory, factory.PutVoid()), S_OK);
    EXPECT_EQ(canUnloadNow(), S_FALSE) << "a host holding a factory will create with it again";
    // A held factory counts. LockServer(true) keeps the count after the factory is gone, and
    // LockServer(false) through a factory of the other class releases that same lock.
    EXPECT_EQ(factory->LockServer(true), S_OK);
    factory.Reset();
    EXPECT_EQ(canUnloadNow(), S_FALSE) << "the lock holds";
    ASSERT_EQ(getClassObject(CLSID_Properties, IID_IClassFactory, factory.PutVoid()), S_OK);
    EXPECT_EQ(factory->LockServer(false), S_OK);
    factory.Reset();
    EXPECT_EQ(canUnloadNow(), S_OK);
}

} // namespace
} // namespace zor::vecdraft::test
