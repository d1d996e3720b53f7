/*
 * Exercises the IDispatch layer generated for the control's interfaces by calling Invoke and
 * GetIDsOfNames on small test objects. Control, Layer and Connector override a few stub members.
 * Each override either returns a fixed result or records what it received in public fields. Each
 * test drives a member by DISPID through the local Invoke helper, then reads those fields or the
 * returned Call. The tests cover argument conversion and by-reference outputs, property get and
 * put, objects and byte arrays as arguments, inherited members of a derived interface, failure
 * codes with their exception records, and case-insensitive name lookup.
 */
#include "typelib/VecdraftControl.h"
#include "typelib/VecdraftControlStubs.h"

#include "com/ComObject.h"
#include "com/OleSysError.h"
#include "com/SafeArray.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace zor::vecdraft {
namespace {

// Returns a fixed ID of 5, so a test can confirm that the object handed back by a Layers property
// get is this type.
class Layer final : public ComImpl<ILayerStub> {
public:
    HRESULT get_ID(std::int32_t* result) override {
        *result = 5;
        return S_OK;
    }
};

// One fixed value for a member it inherits and one for its own member let a test tell which table
// entry dispatch reached on a derived interface.
class Connector final : public ComImpl<IConnectorElementStub> {
public:
    HRESULT get_Handle(std::int32_t* result) override {
        *result = 0x1234;
        return S_OK;
    }
    HRESULT get_EndConnectionPoint(std::int32_t* result) override {
        *result = 3;
        return S_OK;
    }
};

// Records what the members received.
class Control final : public ComImpl<IVecdraftStub> {
public:
    // Halves both window coordinates and sets wz to -1, so x 20 and y -4 give wx 10.0 and wy -2.0.
    HRESULT WindowToWorld(std::int32_t x, std::int32_t y, double* wx, double* wy, double* wz) override {
        *wx = x * 0.5;
        *wy = y * 0.5;
        *wz = -1;
        return S_OK;
    }
    HRESULT get_Center(TxCADPoint* result) override {
        *result = center;
        return S_OK;
    }
    HRESULT put_Center(TxCADPoint value) override {
        center = value;
        return S_OK;
    }
    // Only index 0 succeeds. Any other index goes through Guard, which turns the thrown error into
    // E_INVALIDARG plus an error description. Detach hands the new object's reference to the
    // caller.
    HRESULT get_Layers(std::int32_t index, ILayer** result) override {
        if (index != 0)
            return Guard(IID_IVecdraft, [] { throw OleSysError("List index out of bounds", E_INVALIDARG); });
        *result = MakeObject<Layer>().Detach();
        return S_OK;
    }
    // Guard catches the throw and reports it under IID_IVecdraft. Through Invoke this comes out as
    // DISP_E_EXCEPTION with scode E_INVALIDARG, the message as description and IVecdraft as
    // source. Any other name is stored in tool.
    HRESULT SetCurrTool(const BString& name) override {
        return Guard(IID_IVecdraft, [&] {
            if (name == u"Nothing")
                throw OleSysError("No tool is named \"Nothing\"", E_INVALIDARG);
            tool = name;
        });
    }
    HRESULT Select(IElement* element, TxSelectAction action) override {
        selected = element;
        selectAction = action;
        return S_OK;
    }
    // The integer-like arguments are flattened in parameter order into printed, so one vector
    // comparison checks range, pages, scale flag, copies and orientation; printer and device mode
    // are kept separately.
    HRESULT PrintOut(TxPrintOutRange range, std::int32_t from, std::int32_t to, VARIANT_BOOL scale,
                     const BString& printer, std::int32_t copies, const Variant& deviceMode,
                     std::int32_t orientation) override {
        printed = {range, from, to, scale, copies, orientation};
        printerName = printer;
        settings = deviceMode;
        return S_OK;
    }
    // Ignores the file name and writes a string into the out variant, replacing whatever type the
    // caller's variant held.
    HRESULT ExportDXF(const BString&, Variant* value) override {
        *value = Variant::FromUtf8("written");
        return S_OK;
    }
    HRESULT SaveCopyToFile(const BString& fileName) override {
        copyFile = fileName;
        return S_OK;
    }
    // Through dispatch this OLE_COLOR comes back as an unsigned 32-bit variant.
    HRESULT get_BackgroundColor(OLE_COLOR* result) override {
        *result = 0x00FF8000;
        return S_OK;
    }

    TxCADPoint center{};
    BString tool;
    // Starts as a non-null marker so that a call passing an empty variant visibly sets it to
    // nullptr.
    IElement* selected = reinterpret_cast<IElement*>(1);
    TxSelectAction selectAction = saSelect;
    std::vector<std::int32_t> printed;
    BString printerName;
    Variant settings;
    BString copyFile;
};

// Wraps a point record in a variant in the form dispatch uses for a TxCADPoint argument or result.
Variant Point(double x, double y, double z) {
    const TxCADPoint p{x, y, z};
    return dispatch::ToVariant(p);
}

struct Call {
    HRESULT hr;
    Variant result;
    ExcepInfo excep;
    // Preset to 99 so a test can tell whether Invoke wrote an argument index.
    std::uint32_t argErr = 99;
};

// Arguments are listed in the member's parameter order, and argErr counts in that same order: the
// third list element is reported as 2. GUID_NULL and locale 0 are passed on every call.
Call Invoke(IDispatch* object, DISPID id, std::uint16_t flags, std::vector<Variant> args) {
    Call c;
    DispParams params{args};
    c.hr = object->Invoke(id, GUID_NULL, 0, flags, &params, &c.result, &c.excep, &c.argErr);
    return c;
}

TEST(Dispatch, InvokeReachesTheMemberByDispidWithConvertedArguments) {
    const ComPtr<Control> control = MakeObject<Control>();
    IDispatch* d = control.Get();

    double wx = 0;
    Variant wy, wz = Variant::FromInt32(0);
    // DISPID 206 reaches WindowToWorld. The string "20" and the 16-bit -4 are converted to its
    // 32-bit x and y, but the third output is passed by value, so the call fails on argument 2.
    Call c = Invoke(d, 206, DISPATCH_METHOD,
                    {Variant::FromUtf8("20"), Variant::FromInt16(-4), Variant::FromDouble(0), Variant::RefToVariant(wy),
                     Variant::RefTo(wz)});
    EXPECT_EQ(c.hr, DISP_E_TYPEMISMATCH) << "an out argument passed by value";
    EXPECT_EQ(c.argErr, 2u);

    // A typed double reference receives wx. A reference to a variant takes whatever type the
    // member writes. A typed Int32 reference converts -1.0 back to Int32 -1.
    Variant x = Variant::FromDouble(0);
    c = Invoke(d, 206, DISPATCH_METHOD,
               {Variant::FromUtf8("20"), Variant::FromInt16(-4), Variant::RefTo(x), Variant::RefToVariant(wy),
                Variant::RefTo(wz)});
    ASSERT_EQ(c.hr, S_OK);
    wx = x.ValueAs<double>();
    EXPECT_EQ(wx, 10.0);
    EXPECT_EQ(wy, Variant::FromDouble(-2.0));
    EXPECT_EQ(wz, Variant::FromInt32(-1)) << "a typed reference keeps its type";

    // DISPID 234 is Center: the put stores the record in the control, and the get returns an equal
    // variant.
    ASSERT_EQ(Invoke(d, 234, DISPATCH_PROPERTYPUT, {Point(1, 2, 3)}).hr, S_OK);
    EXPECT_EQ(control->center.y, 2.0);
    c = Invoke(d, 234, DISPATCH_PROPERTYGET, {});
    ASSERT_EQ(c.hr, S_OK);
    EXPECT_EQ(c.result, Point(1, 2, 3));

    const TxCADRect rect{};
    // A rectangle record is rejected for the point property, with argErr 0.
    c = Invoke(d, 234, DISPATCH_PROPERTYPUT, {dispatch::ToVariant(rect)});
    EXPECT_EQ(c.hr, DISP_E_TYPEMISMATCH) << "a rectangle where a point belongs";
    EXPECT_EQ(c.argErr, 0u);

    // With both the get and method flags set, DISPID 209 runs as a property get of the background
    // color.
    c = Invoke(d, 209, DISPATCH_PROPERTYGET | DISPATCH_METHOD, {});
    EXPECT_EQ(c.result, Variant::FromUInt32(0x00FF8000));

    // The Layers get with index 0 returns an object as VT_DISPATCH; querying it for ILayer reaches
    // the Layer above.
    c = Invoke(d, 241, DISPATCH_PROPERTYGET, {Variant::FromInt32(0)});
    ASSERT_EQ(c.hr, S_OK);
    ASSERT_EQ(c.result.Type(), VT_DISPATCH);
    const ComPtr<ILayer> layer = c.result.Interface().As<ILayer>();
    ASSERT_TRUE(layer);
    std::int32_t id = 0;
    EXPECT_EQ(layer->get_ID(&id), S_OK);
    EXPECT_EQ(id, 5);

    EXPECT_EQ(Invoke(d, 298, DISPATCH_METHOD, {Variant::FromUtf8("/tmp/copy.zord")}).hr, S_OK);
    EXPECT_EQ(control->copyFile, u"/tmp/copy.zord");
}

TEST(Dispatch, ObjectAndByteArrayArgumentsArriveIntact) {
    const ComPtr<Control> control = MakeObject<Control>();
    const ComPtr<Connector> connector = MakeObject<Connector>();

    // DISPID 274 is Select: a dispatch variant holding the connector arrives as its IElement
    // pointer, and the Int32 becomes the select action.
    ASSERT_EQ(Invoke(control.Get(), 274, DISPATCH_METHOD,
                     {Variant::FromDispatch(connector.Get()), Variant::FromInt32(saDeselect)})
                  .hr,
              S_OK);
    EXPECT_EQ(control->selected, static_cast<IElement*>(connector.Get()));
    EXPECT_EQ(control->selectAction, saDeselect);
    // An empty variant becomes a null element, while a Layer, which is no IElement, is rejected
    // with DISP_E_TYPEMISMATCH.
    EXPECT_EQ(Invoke(control.Get(), 274, DISPATCH_METHOD, {Variant(), Variant::FromInt32(0)}).hr, S_OK);
    EXPECT_EQ(control->selected, nullptr) << "an empty variant is no element";
    const ComPtr<Layer> layer = MakeObject<Layer>();
    EXPECT_EQ(
        Invoke(control.Get(), 274, DISPATCH_METHOD, {Variant::FromDispatch(layer.Get()), Variant::FromInt32(0)}).hr,
        DISP_E_TYPEMISMATCH)
        << "a layer is no element";

    // Only the first byte is set; comparing the stored device mode for equality shows that the
    // contents arrived, not just the type.
    SafeArray bytes(VT_UI1, {{4, 0}});
    bytes.Data()[0] = 0xAB;
    const Variant settings = Variant::FromArray(bytes);
    // DISPID 290 is PrintOut; the boolean true arrives as VARIANT_TRUE in the scale slot.
    ASSERT_EQ(
        Invoke(control.Get(), 290, DISPATCH_METHOD,
               {Variant::FromInt32(tPrintFromTo), Variant::FromInt32(2), Variant::FromInt32(3), Variant::FromBool(true),
                Variant::FromUtf8("PDF"), Variant::FromInt32(1), settings, Variant::FromInt32(1)})
            .hr,
        S_OK);
    EXPECT_EQ(control->printed, (std::vector<std::int32_t>{tPrintFromTo, 2, 3, VARIANT_TRUE, 1, 1}));
    EXPECT_EQ(control->printerName, u"PDF");
    EXPECT_EQ(control->settings, settings);

    // The variant reference starts as Int32 1 and comes back as a string, because a reference to a
    // variant takes the type the member writes.
    Variant value = Variant::FromInt32(1);
    ASSERT_EQ(
        Invoke(control.Get(), 271, DISPATCH_METHOD, {Variant::FromUtf8("a.dxf"), Variant::RefToVariant(value)}).hr,
        S_OK);
    EXPECT_EQ(value, Variant::FromUtf8("written"));

    // A derived interface's table serves the inherited members too.
    Call c = Invoke(connector.Get(), 203, DISPATCH_PROPERTYGET, {});
    EXPECT_EQ(c.result, Variant::FromInt32(0x1234));
    // DISPID 304 reaches get_EndConnectionPoint through the same object's table.
    c = Invoke(connector.Get(), 304, DISPATCH_PROPERTYGET, {});
    EXPECT_EQ(c.result, Variant::FromInt32(3));
    // Querying the connector for IElement yields the same pointer as the static conversion, which
    // is what Select's recorded pointer was compared with.
    EXPECT_EQ(connector.As<IElement>().Get(), static_cast<IElement*>(connector.Get()));
}

TEST(Dispatch, FailuresComeBackAsDispatchResults) {
    const ComPtr<Control> control = MakeObject<Control>();
    IDispatch* d = control.Get();
    struct Case {
        const char* what;
        DISPID id;
        std::uint16_t flags;
        std::vector<Variant> args;
        HRESULT expected;
    };
    // Control leaves DISPID 201 to the stub, whose failure dispatch reports as DISP_E_EXCEPTION.
    // DISPID 201 takes no arguments, 228 needs exactly one, 211 is read-only, and 1e12 does not
    // fit the 32-bit index of 241.
    const Case cases[] = {
        {"unknown DISPID", 999, DISPATCH_METHOD, {}, DISP_E_MEMBERNOTFOUND},
        {"a method read as a property", 201, DISPATCH_PROPERTYGET, {}, DISP_E_MEMBERNOTFOUND},
        {"a read-only property written", 211, DISPATCH_PROPERTYPUT, {Variant::FromDouble(1)}, DISP_E_MEMBERNOTFOUND},
        {"too few arguments", 228, DISPATCH_METHOD, {}, DISP_E_BADPARAMCOUNT},
        {"too many arguments", 201, DISPATCH_METHOD, {Variant::FromInt32(1)}, DISP_E_BADPARAMCOUNT},
        {"text that is no number", 241, DISPATCH_PROPERTYGET, {Variant::FromUtf8("one")}, DISP_E_TYPEMISMATCH},
        {"number out of range", 241, DISPATCH_PROPERTYGET, {Variant::FromDouble(1e12)}, DISP_E_OVERFLOW},
        {"not implemented", 201, DISPATCH_METHOD, {}, DISP_E_EXCEPTION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Invoke(d, c.id, c.flags, c.args).hr, c.expected);
    }

    // A throwing member fills the exception record: the dispatch result is DISP_E_EXCEPTION and
    // the member's own code moves to scode.
    Call c = Invoke(d, 228, DISPATCH_METHOD, {Variant::FromUtf8("Nothing")});
    EXPECT_EQ(c.hr, DISP_E_EXCEPTION);
    EXPECT_EQ(c.excep.scode, E_INVALIDARG);
    EXPECT_EQ(c.excep.description, u"No tool is named \"Nothing\"");
    EXPECT_EQ(c.excep.source, u"IVecdraft");

    // Without an exception record the caller gets the member's own code.
    std::vector<Variant> args{Variant::FromInt32(4)};
    DispParams params{args};
    Variant result;
    // With no exception record and no argErr pointer, Invoke returns E_INVALIDARG itself, and the
    // description stays available through TakeErrorDescription.
    EXPECT_EQ(d->Invoke(241, GUID_NULL, 0, DISPATCH_PROPERTYGET, &params, &result, nullptr, nullptr), E_INVALIDARG);
    EXPECT_EQ(TakeErrorDescription(), u"List index out of bounds");
}

TEST(Dispatch, NamesMapToDispidsWithoutRegardToCase) {
    const ComPtr<Control> control = MakeObject<Control>();
    struct Case {
        const char16_t* name;
        HRESULT hr;
        DISPID id;
    };
    const Case cases[] = {
        {u"SaveCopyToFile", S_OK, 298},
        {u"savecopytofile", S_OK, 298},
        {u"LayerCount", S_OK, 208},
        {u"DISPLAYSCALE", S_OK, 210},
        {u"NoSuchMember", DISP_E_UNKNOWNNAME, DISPID_UNKNOWN},
    };
    for (const Case& c : cases) {
        DISPID id = 0;
        const char16_t* names[] = {c.name};
        // Names resolve without regard to case. An unknown name fails with DISP_E_UNKNOWNNAME and
        // writes DISPID_UNKNOWN, which the zero preset makes visible.
        EXPECT_EQ(control->GetIDsOfNames(GUID_NULL, names, 1, 0, &id), c.hr);
        EXPECT_EQ(id, c.id);
    }
}

} // namespace
} // namespace zor::vecdraft
