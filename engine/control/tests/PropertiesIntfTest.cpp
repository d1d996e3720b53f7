/*
 * Tests the IProperties interface in two settings. On an element's property list, it must raise
 * change notices, set the document's modified flag and keep labels as undo steps. On a host-owned
 * list made through the class factory, there is no element at all. Names compare without case, and
 * an add with an existing name overwrites that entry in place. Labels are separate label elements
 * under the owner; they are found by property name and captioned with the property's value. The
 * fixture wraps a box and reads labels and history straight from the model, while HostProperties
 * builds a standalone object whose module count shows its lifetime.
 */
#include "SettingsModelFixture.h"

#include "com/ClassFactory.h"
#include "com/ServerModule.h"
#include "com/VariantConvert.h"
#include "control/objects/PropertiesSource.h"
#include "control/plumbing/ControlServer.h"
#include "io/MemoryStream.h"
#include "model/elements/ElementTrees.h"
#include "model/elements/LabelElement.h"

#include <functional>
#include <vector>

namespace zor::test {
namespace {

using com::BString;
using com::ComPtr;
using com::Variant;
using vecdraft::IProperties;

// Text values become UTF-8 string variants, so the text "3" counts as different from the number 3
// stored in the list.
Variant Text(const char* text) {
    return Variant::FromUtf8(text);
}

class PropertiesIntfTest : public ObjectModelTest {
protected:
    TElement& Symbol() {
        auto symbol = Box(0, 0, 20, 10);
        symbol->SetKind(etElement);
        return Put(std::move(symbol));
    }
    ComPtr<IProperties> PropertiesOf(TElement& element) {
        ComPtr<IProperties> properties;
        EXPECT_EQ(Wrap(element)->get_Properties(properties.Put()), com::S_OK);
        return properties;
    }
    // Undo-step count of the edit history. The tests use it to show that each label change,
    // including a caption update from a new value, adds one step.
    int History() { return Edit().History().Count(); }

    // Gathers label names in label-list order. The cast expects every item under GetLabels to be a
    // TLabelElement, as only labels are added there in these tests.
    static std::vector<std::string> LabelNames(const TElement& owner) {
        std::vector<std::string> names;
        for (const TElement* label : owner.GetLabels().Items())
            names.push_back(static_cast<const TLabelElement*>(label)->GetLabelName());
        return names;
    }
    static std::string CaptionOf(const TElement& owner, int index) {
        return static_cast<const TLabelElement*>(owner.GetLabels().GetItem(index))->GetLabelCaption();
    }
    // The value starts at 1, which is neither VARIANT_FALSE nor VARIANT_TRUE, so a get that never
    // writes it reads as true and fails the EXPECT_FALSE checks.
    static bool IsLabel(IProperties& properties, const char16_t* name) {
        com::VARIANT_BOOL value = 1;
        EXPECT_EQ(properties.get_IsLabel(name, &value), com::S_OK);
        return value != com::VARIANT_FALSE;
    }
};

// The host's own Properties object, made as the library's class factory makes it.
class HostProperties {
public:
    // The module is built with a pointer to itself. AddControlClasses must run before
    // GetClassObject so that CLSID_Properties is registered when the factory is asked for.
    HostProperties() : module_(&module_) {
        AddControlClasses(module_);
        ComPtr<com::IClassFactory> factory;
        EXPECT_EQ(module_.GetClassObject(vecdraft::CLSID_Properties, com::IID_IClassFactory, factory.PutVoid()),
                  com::S_OK);
        EXPECT_EQ(factory->CreateInstance(nullptr, vecdraft::IID_IProperties, object.PutVoid()), com::S_OK);
    }
    // Live objects counted by the module: 1 while object is held and 0 after it is reset.
    long Objects() const { return module_.ObjectCount(); }

private:
    com::ServerModule module_;

public:
    // Declared after module_, so it is destroyed first and its release reaches a module that still
    // exists.
    ComPtr<IProperties> object;
};

TEST_F(PropertiesIntfTest, ChangesOfTheListAreTheElementsChangeNotice) {
    TElement& symbol = Symbol();
    ComPtr<IProperties> properties = PropertiesOf(symbol);
    ChangeCounter counter(symbol);
    Document().Notices().Subscribe(counter);
    IProperties& p = *properties.Get();
    // One row per call. Each row holds the expected notice count and the modified state, checked
    // for that call alone.
    struct Step {
        const char* what;
        std::function<com::HRESULT()> call;
        int notices;
        bool modified;
    };
    std::int32_t index = 0;
    // The steps run in order and build on each other: Code is added, then renamed to CODE at index
    // 0; Count is added and later deleted; Clear empties the list. A name-less add, an unchanged
    // value, a number equal to the stored one and a rename to an empty name all send nothing. The
    // ValueShow flag marks the document modified without a notice. The text "3" over the number 3,
    // and Empty over Null, both count as changes.
    const Step steps[] = {
        {"add", [&] { return p.Add(u"Code", Text("V1"), &index); }, 1, true},
        {"add without a name", [&] { return p.Add(u"", Text("V1"), &index); }, 0, false},
        {"put of the same value", [&] { return p.put_Values(u"Code", Text("V1")); }, 0, false},
        {"put of another value", [&] { return p.put_Values(u"code", Text("V2")); }, 1, true},
        {"put of a new name", [&] { return p.put_Values(u"Count", Variant::FromInt32(3)); }, 1, true},
        {"put of an equal number", [&] { return p.put_Values(u"Count", Variant::FromDouble(3.0)); }, 0, false},
        {"put of the number as text", [&] { return p.put_Values(u"Count", Text("3")); }, 1, true},
        {"put of Null", [&] { return p.put_Values(u"Empty", Variant::Null()); }, 1, true},
        {"put of Empty over Null", [&] { return p.put_Values(u"Empty", Variant()); }, 1, true},
        {"rename", [&] { return p.put_Names(0, u"CODE"); }, 1, true},
        {"rename to the same name", [&] { return p.put_Names(0, u"CODE"); }, 0, false},
        {"rename to nothing", [&] { return p.put_Names(0, u""); }, 0, false},
        {"flag", [&] { return p.put_ValueShow(0, com::VARIANT_FALSE); }, 0, true},
        {"delete", [&] { return p.Delete(u"count"); }, 1, true},
        {"clear", [&] { return p.Clear(); }, 1, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Cleared before each step, so the modified check reflects only that step.
        Document().SetModified(false);
        const int before = counter.changes;
        EXPECT_EQ(step.call(), com::S_OK) << LastError();
        EXPECT_EQ(counter.changes - before, step.notices);
        EXPECT_EQ(Document().IsModified(), step.modified);
    }
    EXPECT_EQ(symbol.GetProperties().GetCount(), 0);
    // Unsubscribed before counter, a local, goes out of scope.
    Document().Notices().Unsubscribe(counter);
}

TEST_F(PropertiesIntfTest, LabelsFollowTheirPropertiesAsUndoSteps) {
    TElement& symbol = Symbol();
    TCustomProperties& list = symbol.GetProperties();
    // Seeded directly through the model, so no undo steps exist yet. Note is index 2, and its
    // label flag starts cleared.
    list.SetValue("Code", Text("V1"));
    list.SetValue("Type", Text("Valve"));
    list.SetValue("Note", Variant::Null());
    list.SetIsLabel(2, false);
    ComPtr<IProperties> properties = PropertiesOf(symbol);
    IProperties& p = *properties.Get();

    EXPECT_FALSE(IsLabel(p, u"Code"));
    // Turning the label on creates a label element named with the spelling passed ("code") and
    // captioned with the value V1. This is one undo step.
    ASSERT_EQ(p.put_IsLabel(u"code", com::VARIANT_TRUE), com::S_OK) << LastError();
    EXPECT_EQ(LabelNames(symbol), std::vector<std::string>{"code"});
    EXPECT_EQ(CaptionOf(symbol, 0), "V1");
    EXPECT_EQ(History(), 1);
    // Label lookups ignore case too.
    EXPECT_TRUE(IsLabel(p, u"CODE"));
    // The label state matches already: nothing happens.
    ASSERT_EQ(p.put_IsLabel(u"Code", com::VARIANT_TRUE), com::S_OK);
    EXPECT_EQ(History(), 1);

    // New values reach the label as undo steps; the name stays as first stored.
    ASSERT_EQ(p.put_Values(u"Code", Text("V2")), com::S_OK);
    EXPECT_EQ(CaptionOf(symbol, 0), "V2");
    std::int32_t index = -1;
    // An add whose name differs only in case overwrites index 0 and keeps the stored name Code. It
    // updates the caption as a third undo step; the put above made the second.
    ASSERT_EQ(p.Add(u"CODE", Variant::FromInt32(3), &index), com::S_OK);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(list.GetName(0), "Code");
    EXPECT_EQ(CaptionOf(symbol, 0), "3");
    EXPECT_EQ(History(), 3);

    // A Null value shows no label, but the flag is set.
    ASSERT_EQ(p.put_IsLabel(u"Note", com::VARIANT_TRUE), com::S_OK);
    // Only the code label exists: a Null value creates no label element, so get_IsLabel reports
    // false although the list's flag is set.
    EXPECT_EQ(symbol.GetLabels().Count(), 1);
    EXPECT_TRUE(list.GetIsLabel(2));
    EXPECT_FALSE(IsLabel(p, u"Note"));

    ASSERT_EQ(p.put_IsLabel(u"Type", com::VARIANT_TRUE), com::S_OK);
    // Labels keep the order in which they were made.
    EXPECT_EQ(LabelNames(symbol), (std::vector<std::string>{"code", "Type"}));
    ASSERT_EQ(p.put_IsLabel(u"Type", com::VARIANT_FALSE), com::S_OK);
    EXPECT_EQ(LabelNames(symbol), std::vector<std::string>{"code"});
    // Turning a label off also clears the list's flag for Type at index 1.
    EXPECT_FALSE(list.GetIsLabel(1));
    ASSERT_EQ(p.put_IsLabel(u"Type", com::VARIANT_TRUE), com::S_OK);
    // Two labels exist now, code and Type, and Clear must take both away.
    const int beforeClear = History();

    // Clear takes the labels away as undo steps; the properties do not come back.
    ASSERT_EQ(p.Clear(), com::S_OK);
    EXPECT_EQ(symbol.GetLabels().Count(), 0);
    EXPECT_EQ(list.GetCount(), 0);
    // One undo step per removed label; emptying the list adds none.
    EXPECT_EQ(History(), beforeClear + 2);
    // Two undos, one for each label step.
    Edit().History().Undo();
    Edit().History().Undo();
    EXPECT_EQ(symbol.GetLabels().Count(), 2);
    EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(PropertiesIntfTest, DeleteTakesTheLabelAwayUndoablyAndTheProperty) {
    TElement& symbol = Symbol();
    symbol.GetProperties().SetValue("Code", Text("V1"));
    ComPtr<IProperties> properties = PropertiesOf(symbol);
    ASSERT_EQ(properties->put_IsLabel(u"Code", com::VARIANT_TRUE), com::S_OK);
    // A rename keeps the label under the old name.
    ASSERT_EQ(properties->put_Names(0, u"Kode"), com::S_OK);
    EXPECT_EQ(LabelNames(symbol), std::vector<std::string>{"Code"});
    // Labels are found by the property's name, so after the rename Kode reads as having no label.
    EXPECT_FALSE(IsLabel(*properties.Get(), u"Kode"));
    // Renaming back joins the property to its label again before the delete.
    ASSERT_EQ(properties->put_Names(0, u"Code"), com::S_OK);

    // CODE matches Code. The label is removed as an undo step, while the property goes without
    // one, so the undo below restores only the label.
    ASSERT_EQ(properties->Delete(u"CODE"), com::S_OK);
    EXPECT_EQ(symbol.GetLabels().Count(), 0);
    EXPECT_EQ(symbol.GetProperties().GetCount(), 0);
    Edit().History().Undo();
    EXPECT_EQ(symbol.GetLabels().Count(), 1);
    EXPECT_EQ(symbol.GetProperties().GetCount(), 0);
}

TEST_F(PropertiesIntfTest, NamesCompareWithoutCaseOnAnElementsListAndAHostsOwn) {
    HostProperties host;
    // The same checks run on an element-backed list and on a host-created one, whose handling of
    // names must match.
    const std::pair<const char*, ComPtr<IProperties>> lists[] = {{"element", PropertiesOf(Symbol())},
                                                                 {"host", host.object}};
    for (const auto& [what, properties] : lists) {
        SCOPED_TRACE(what);
        IProperties& p = *properties.Get();
        // Preset to -2, so a missing write would show.
        std::int32_t index = -2;
        EXPECT_EQ(p.Add(u"Pump", Variant::FromInt32(1), &index), com::S_OK);
        EXPECT_EQ(index, 0);
        EXPECT_EQ(p.Add(u"Valve", Variant::FromInt32(2), &index), com::S_OK);
        EXPECT_EQ(index, 1);
        // PUMP overwrites Pump at index 0 instead of adding a third entry.
        EXPECT_EQ(p.Add(u"PUMP", Variant::FromInt32(5), &index), com::S_OK);
        EXPECT_EQ(index, 0);
        // An empty name adds nothing and gives index -1, while the call still returns S_OK.
        EXPECT_EQ(p.Add(u"", Variant::FromInt32(5), &index), com::S_OK);
        EXPECT_EQ(index, -1);
        std::int32_t count = 0;
        EXPECT_EQ(p.get_Count(&count), com::S_OK);
        // Only two entries: the overwrite and the empty name added none.
        EXPECT_EQ(count, 2);
        BString name;
        EXPECT_EQ(p.get_Names(0, &name), com::S_OK);
        // The stored name keeps its first spelling after the overwrite.
        EXPECT_EQ(name, u"Pump");
        Variant value;
        EXPECT_EQ(p.get_Values(u"pump", &value), com::S_OK);
        EXPECT_EQ(com::VariantToInt32(value), 5);
        // A missing name reads as an empty string, not as an error or as Empty.
        EXPECT_EQ(p.get_Values(u"absent", &value), com::S_OK);
        EXPECT_EQ(value, Variant::FromString(u""));
        EXPECT_EQ(p.IndexOfName(u"VALVE", &index), com::S_OK);
        EXPECT_EQ(index, 1);

        // A rename onto another property's name would hide one of them.
        EXPECT_EQ(p.put_Names(1, u"pump"), com::E_INVALIDARG);
        // The error text names the clashing name.
        EXPECT_NE(LastError().find("pump"), std::string::npos);
        EXPECT_EQ(p.get_Names(1, &name), com::S_OK);
        EXPECT_EQ(name, u"Valve");
        // Renaming a property to another case of its own name is allowed and changes the stored
        // spelling.
        EXPECT_EQ(p.put_Names(0, u"PUMP"), com::S_OK);
        EXPECT_EQ(p.get_Names(0, &name), com::S_OK);
        EXPECT_EQ(name, u"PUMP");
        // With two entries, -1 and 2 lie outside 0..1, and both get and put of names reject them.
        for (std::int32_t outside : {-1, 2}) {
            EXPECT_EQ(p.get_Names(outside, &name), com::E_INVALIDARG);
            EXPECT_EQ(p.put_Names(outside, u"X"), com::E_INVALIDARG);
        }
    }
}

TEST_F(PropertiesIntfTest, FlagsOutsideTheListReadFalseAndWriteNothing) {
    TElement& symbol = Symbol();
    TCustomProperties& list = symbol.GetProperties();
    list.SetValue("A", Text("a"));
    list.SetIsLabel(0, false);
    // A label whose property is not in the list.
    ASSERT_TRUE(Edit().AddLabel(symbol, "Ghost", 0, "boo"));
    ComPtr<IProperties> properties = PropertiesOf(symbol);
    IProperties& p = *properties.Get();
    // A snapshot of the four flags of index 0, the list's only entry, compared afterwards to show
    // that no write landed on it.
    const auto flags = [&] {
        return std::vector<bool>{list.GetValueShow(0), list.GetIsTitles(0), list.GetIsReadOnly(0), list.GetIsLabel(0)};
    };
    const std::vector<bool> before = flags();
    Document().SetModified(false);

    // Ghost has a label element but no property, and Absent has neither; both read false.
    EXPECT_FALSE(IsLabel(p, u"Ghost"));
    EXPECT_FALSE(IsLabel(p, u"Absent"));
    using Get = com::HRESULT (IProperties::*)(std::int32_t, com::VARIANT_BOOL*);
    using Set = com::HRESULT (IProperties::*)(std::int32_t, com::VARIANT_BOOL);
    const std::pair<Get, Set> members[] = {
        {&IProperties::get_ValueShow, &IProperties::put_ValueShow},
        {&IProperties::get_IsTitles, &IProperties::put_IsTitles},
        {&IProperties::get_IsReadOnly, &IProperties::put_IsReadOnly},
    };
    for (const auto& [get, set] : members) {
        // -1, 1 and 1000 all lie outside the one-entry list. Reads give false, and writes of
        // either value succeed without any effect.
        for (std::int32_t outside : {-1, 1, 1000}) {
            com::VARIANT_BOOL value = 1;
            EXPECT_EQ((p.*get)(outside, &value), com::S_OK);
            EXPECT_EQ(value, com::VARIANT_FALSE);
            EXPECT_EQ((p.*set)(outside, com::VARIANT_FALSE), com::S_OK);
            EXPECT_EQ((p.*set)(outside, com::VARIANT_TRUE), com::S_OK);
        }
    }
    EXPECT_EQ(flags(), before);
    // Neither the reads nor the out-of-range puts marked the document modified.
    EXPECT_FALSE(Document().IsModified());

    // Taking the ghost's label away touches no flag either.
    ASSERT_EQ(p.put_IsLabel(u"ghost", com::VARIANT_FALSE), com::S_OK);
    // The ghost label is matched without case and removed, although no property has that name.
    EXPECT_EQ(symbol.GetLabels().Count(), 0);
    EXPECT_EQ(flags(), before);
}

TEST_F(PropertiesIntfTest, AHostsOwnListHasNoLabelsAndFillsADroppedTemplet) {
    HostProperties host;
    // The single IProperties object is the module's only live object.
    EXPECT_EQ(host.Objects(), 1);
    IProperties& p = *host.object.Get();
    // put_Values with a new name appends it, so on this list Code is index 0 and Stroke index 1.
    ASSERT_EQ(p.put_Values(u"Code", Text("P1")), com::S_OK);
    // Add accepts a null index pointer.
    ASSERT_EQ(p.Add(u"Stroke", Variant::FromDouble(25.5), nullptr), com::S_OK);
    ASSERT_EQ(p.put_ValueShow(1, com::VARIANT_FALSE), com::S_OK);
    ASSERT_EQ(p.put_IsTitles(0, com::VARIANT_FALSE), com::S_OK);

    // No element to show a label on: a label that would show fails, the
    // flag stays; none to take away is nothing.
    EXPECT_EQ(p.put_IsLabel(u"Code", com::VARIANT_TRUE), com::E_FAIL);
    EXPECT_NE(LastError().find("no element"), std::string::npos);
    com::VARIANT_BOOL flag = 0;
    EXPECT_EQ(p.get_IsLabel(u"Code", &flag), com::S_OK);
    EXPECT_EQ(flag, com::VARIANT_FALSE);
    EXPECT_EQ(p.put_IsLabel(u"Code", com::VARIANT_FALSE), com::S_OK);

    // The templet the host drops takes the host's list; what it brings
    // beside it stays, after it.
    auto templet = Box(0, 0, 20, 10);
    templet->SetKind(etElement);
    templet->GetProperties().SetValue("Own", Text("x"));
    io::MemoryStream stream;
    SaveTempletToStream(stream, *templet);
    // The source wraps the host's list p and is still alive when Drop runs, which is where the
    // list is copied into the dropped element.
    const TPropertiesSource source(p);
    Edit().SetTempletElement(stream.TakeBytes(), &source, etElement);
    TElement* dropped = Edit().Drop(P(50, 50));
    ASSERT_TRUE(dropped);
    const TCustomProperties& list = dropped->GetProperties();
    // Code and Stroke from the host come first, then the templet's own Own, for three entries.
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetName(0), "Code");
    EXPECT_EQ(list.GetName(2), "Own");
    EXPECT_EQ(com::VariantToUtf8(list.GetValue("Own")), "x");
    EXPECT_EQ(com::VariantToUtf8(list.GetValue("code")), "P1");
    EXPECT_EQ(com::VariantToDouble(list.GetValue("Stroke")), 25.5);
    // The flags set on the host list come across: Stroke's ValueShow is off and Code's IsTitles is
    // off, while the others stay true.
    EXPECT_EQ(std::vector<bool>({list.GetValueShow(0), list.GetValueShow(1)}), std::vector<bool>({true, false}));
    EXPECT_EQ(std::vector<bool>({list.GetIsTitles(0), list.GetIsTitles(1)}), std::vector<bool>({false, true}));

    // The drop copied the list: clearing the host's changes nothing dropped.
    ASSERT_EQ(p.Clear(), com::S_OK);
    EXPECT_EQ(list.GetCount(), 3);
    // Releasing the last reference brings the module's count down to 0.
    host.object.Reset();
    EXPECT_EQ(host.Objects(), 0);
}

TEST_F(PropertiesIntfTest, AListOfAGoneElementFailsAndTheElementsListOutlivesTheWrapper) {
    TElement& symbol = Symbol();
    symbol.GetProperties().SetValue("Code", Text("V1"));
    ComPtr<IProperties> properties = PropertiesOf(symbol);
    // Releasing the wrapper leaves the element's list as it was.
    properties.Reset();
    EXPECT_EQ(symbol.GetProperties().GetCount(), 1);

    properties = PropertiesOf(symbol);
    // The element is erased while the wrapper is held, so every later call is disconnected.
    Document().EraseElement(&symbol);
    std::int32_t count = -1;
    EXPECT_EQ(properties->get_Count(&count), com::RPC_E_DISCONNECTED);
    EXPECT_EQ(properties->Add(u"X", Text("y"), &count), com::RPC_E_DISCONNECTED);
    // The failed Add did not write count.
    EXPECT_EQ(count, -1);
}

} // namespace
} // namespace zor::test
