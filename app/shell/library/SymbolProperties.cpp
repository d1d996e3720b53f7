/*
 * Builds a new properties object for a symbol, adding each property in a fixed order and then
 * flagging it through SetFlags. Names come from the given name lists, or stand as given when there
 * are none; the two IDs keep their literal names when literalIdNames is set. The code is numbered
 * by the drawing when a control is given.
 */
#include "SymbolProperties.h"

#include "ElementAccess.h"
#include "ElementCode.h"

#include "language/LanguageStrings.h"
#include "language/PropertyNames.h"

#include "com/CreateInstance.h"

namespace zor::app {

namespace {

void SetFlags(vecdraft::IProperties& properties, std::int32_t index, bool titles, bool readOnly) {
    // Titles are only ever turned off here; when titles is true the property keeps what the new
    // object gives it.
    if (!titles)
        Check(properties.put_IsTitles(index, com::VARIANT_FALSE));
    Check(properties.put_IsReadOnly(index, readOnly ? com::VARIANT_TRUE : com::VARIANT_FALSE));
}

} // namespace

com::ComPtr<vecdraft::IProperties> SymbolProperties(const TSymbolChoice& choice, vecdraft::IVecdraft* control,
                                                    const TPropertyNameLists* names) {
    const auto name = [names](const QString& raw) { return names ? names->Lookup(raw) : raw; };
    com::ComPtr<vecdraft::IProperties> held;
    Check(com::CreateInstance(vecdraft::CLSID_Properties, held));
    vecdraft::IProperties& properties = *held.Get();
    const QString modelId = QStringLiteral("Model_Id"), seriesId = QStringLiteral("Series_Id");
    SetFlags(properties, AddProperty(properties, choice.literalIdNames ? modelId : name(modelId), {}), false, false);
    SetFlags(properties, AddProperty(properties, choice.literalIdNames ? seriesId : name(seriesId), choice.seriesId),
             false, false);
    const QString codeName = name(GPropertyCode);
    // With no control the library's code is used trimmed, as there is no drawing to number it.
    const QString code = control ? NextElementCode(*control, codeName, choice.code) : choice.code.trimmed();
    SetFlags(properties, AddProperty(properties, codeName, code), true, true);
    SetFlags(properties, AddProperty(properties, name(GPropertyName), choice.name), true, true);
    SetFlags(properties, AddProperty(properties, name(GPropertyModel), choice.model), true, true);
    SetFlags(properties, AddProperty(properties, name(GPropertyComment), {}), true, true);
    SetFlags(properties, AddProperty(properties, name(GPropertySymbolID), choice.symbolId), false, false);
    // Added names get no SetFlags call, so they keep the object's own defaults.
    if (names)
        for (const QString& added : names->Added)
            AddProperty(properties, name(added), {});
    return held;
}

} // namespace zor::app
