/*
 * Gives elements added to a drawing their standard properties and records them in the drawing's
 * element-name list. ApplyElementDefaults is the entry point. It may first turn on connector codes
 * across the element's tree, skips group members, and notes any code the element brings into the
 * batch. Then, by kind, it either fills a bare shape or connector or registers a symbol. Codes
 * come from the batch TElementCodes when one is set; otherwise the drawing is read afresh for each
 * one.
 */
#include "ElementDefaults.h"

#include "ElementAccess.h"
#include "ElementCode.h"

#include "database/DMSymbol.h"
#include "language/LanguageStrings.h"
#include "settings/SettingsGlobals.h"

#include <algorithm>
#include <array>

namespace zor::app {

namespace {

// Sets the flag on the element and every descendant, depth first. The flag is set before the depth
// test, so an element just past the limit still gets it, but its children do not.
void ShowConnectorCode(vecdraft::IElement& element, int depth = 0) {
    Check(element.put_BConnectorCode(com::VARIANT_TRUE));
    // Element trees are bounded by the engine; this only guards the walk.
    if (depth > 64)
        return;
    com::ComPtr<vecdraft::IElements> children;
    Check(element.get_Elements(children.Put()));
    if (!children)
        return;
    const std::int32_t count = CountOf(*children.Get());
    for (std::int32_t i = 0; i < count; ++i)
        ShowConnectorCode(*ItemOf(*children.Get(), i).Get(), depth + 1);
}

// Added with an empty value and kept out of the parts list's columns. By the
// index the name has: a connector that came with properties of its own keeps
// their flags.
void AddHiddenColumn(vecdraft::IProperties& properties, const QString& name, const QString& value) {
    Check(properties.put_IsTitles(AddProperty(properties, name, value), com::VARIANT_FALSE));
}

// Adds each of the drawing's added property names with an empty value, in list order.
void AddExtraNames(vecdraft::IProperties& properties, const TPropertyNameLists& names) {
    for (const QString& name : names.Added)
        AddProperty(properties, name, {});
}

// With a batch, Next answers from its held codes, and Note records that answer so the next element
// in the same batch gets a later one. Without a batch the drawing is read each time: with
// top-level codes C1 and C3, asking for "C1" gives "C4".
QString NextCode(const TElementDefaults& defaults, const QString& code) {
    if (defaults.codes) {
        QString next = defaults.codes->Next(code);
        defaults.codes->Note(next);
        return next;
    }
    return NextElementCode(defaults.control, defaults.names.Effective(TStandardProperty::Code), code);
}

void InitialiseShape(vecdraft::IProperties& properties, const TElementDefaults& defaults) {
    const TPropertyNameLists& names = defaults.names;
    const QString code = NextCode(defaults, QStringLiteral("B1"));
    // Clear drops whatever the shape came with, so a shape ends up with exactly code, name, model,
    // comment and the added names, in that order.
    Check(properties.Clear());
    AddProperty(properties, names.Effective(TStandardProperty::Code), code);
    for (const TStandardProperty name : {TStandardProperty::Name, TStandardProperty::Model, TStandardProperty::Comment})
        AddProperty(properties, names.Effective(name), {});
    AddExtraNames(properties, names);
    // A shape has no name value, so its list entry is empty and takes no element ID.
    defaults.elementNames.AppendEmpty();
}

// Unlike a shape's, a connector's properties are not cleared; these are added to what it has. A
// socket searches from "B1", is named "T-fitting" and gets symbol ID "X". A plain connector
// searches from "C1", takes GPropertyConnectorName and gets "0".
void InitialiseConnector(vecdraft::IElement& element, bool socket, const TElementDefaults& defaults) {
    const TPropertyNameLists& names = defaults.names;
    const com::ComPtr<vecdraft::IProperties> held = PropertiesOf(element);
    vecdraft::IProperties& properties = *held.Get();
    for (const QString& name : {QStringLiteral("Model_Id"), QStringLiteral("Series_Id")})
        AddHiddenColumn(properties, names.Lookup(name), {});
    AddProperty(properties, names.Effective(TStandardProperty::Code),
                NextCode(defaults, socket ? QStringLiteral("B1") : QStringLiteral("C1")));
    const QString nameProperty = names.Effective(TStandardProperty::Name);
    AddProperty(properties, nameProperty, socket ? QStringLiteral("T-fitting") : GPropertyConnectorName);
    AddProperty(properties, names.Effective(TStandardProperty::Model), {});
    AddProperty(properties, names.Effective(TStandardProperty::Comment), {});
    AddHiddenColumn(properties, names.Effective(TStandardProperty::SymbolID),
                    socket ? QStringLiteral("X") : QStringLiteral("0"));
    // Sockets always take the added names; plain connectors take them only when the defaults allow
    // it.
    if (socket || defaults.connectorTakesAddedNames)
        AddExtraNames(properties, names);
    std::int32_t id = 0;
    Check(element.get_ID(&id));
    // The name is read back from the properties, so the list gets what the property now holds,
    // paired with the element's ID.
    defaults.elementNames.Append(PropertyText(properties, nameProperty), id);
}

// A symbol without a symbol ID is left alone and makes ApplyElementDefaults report false. Without
// a library no frame check is made, so frames then stay in the detail list.
bool NoteSymbol(vecdraft::IElement& element, const TElementDefaults& defaults) {
    const TPropertyNameLists& names = defaults.names;
    const com::ComPtr<vecdraft::IProperties> properties = PropertiesOf(element);
    const QString symbolId = PropertyText(*properties.Get(), names.Effective(TStandardProperty::SymbolID));
    if (symbolId.isEmpty())
        return false;
    if (defaults.library && IsDrawingFrame(defaults.library->GetSymbolAddNameBySymbolID(symbolId)))
        Check(element.put_ShowInDetailList(com::VARIANT_FALSE));
    std::int32_t id = 0;
    Check(element.get_ID(&id));
    defaults.elementNames.Append(PropertyText(*properties.Get(), names.Effective(TStandardProperty::Name)), id);
    return true;
}

} // namespace

// An exact, case-sensitive comparison against the four added names listed.
bool IsDrawingFrame(const QString& addName) {
    static const std::array<QString, 4> frames = {QStringLiteral("Frame-A1 L"), QStringLiteral("Frame-A2 L"),
                                                  QStringLiteral("Frame-A3 L"), QStringLiteral("Frame-A4 P")};
    return std::find(frames.begin(), frames.end(), addName) != frames.end();
}

bool ApplyElementDefaults(vecdraft::IElement& element, const TElementDefaults& defaults) {
    // Runs before the group-member test, so members get the connector-code flag too.
    if (GCADInfo && GCADInfo->GetShowConnectorCodeType() == 1)
        ShowConnectorCode(element);
    if (HasParent(element))
        return false;
    // A code the element brings counts for those given after it.
    if (defaults.codes)
        defaults.codes->Note(PropertyText(*PropertiesOf(element).Get(), defaults.names.Effective(TStandardProperty::Code)));
    const vecdraft::TxElementType kind = KindOf(element);
    switch (kind) {
    case vecdraft::etGeometry:
    case vecdraft::etConnector:
    case vecdraft::etConnectorSocket: {
        const com::ComPtr<vecdraft::IProperties> properties = PropertiesOf(element);
        // A code property of any value, even an empty one, means the element is kept as it came.
        if (HasProperty(*properties.Get(), defaults.names.Effective(TStandardProperty::Code)))
            break;
        if (kind == vecdraft::etGeometry)
            InitialiseShape(*properties.Get(), defaults);
        else
            InitialiseConnector(element, kind == vecdraft::etConnectorSocket, defaults);
        break;
    }
    case vecdraft::etElement:
        return NoteSymbol(element, defaults);
    // Other kinds are left unchanged and still let the select tool come back.
    default:
        break;
    }
    return true;
}

} // namespace zor::app
