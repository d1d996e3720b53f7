/*
 * Wraps the control's element and property reads and writes in plain functions. Each function asks
 * one member for an out value and passes its result to Check, so a failure raises THostError with
 * the control's text and no caller has to test result codes.
 */
#include "ElementAccess.h"

#include "com/VariantConvert.h"

namespace zor::app {

namespace {

} // namespace

com::ComPtr<vecdraft::IElements> ElementsOf(vecdraft::IVecdraft& control) {
    com::ComPtr<vecdraft::IElements> elements;
    // Put hands the call the pointer's slot to fill, and the answer comes back owned by the
    // ComPtr.
    Check(control.get_Elements(elements.Put()));
    return elements;
}

std::int32_t CountOf(vecdraft::IElements& elements) {
    std::int32_t count = 0;
    Check(elements.get_Count(&count));
    return count;
}

com::ComPtr<vecdraft::IElement> ItemOf(vecdraft::IElements& elements, std::int32_t index) {
    com::ComPtr<vecdraft::IElement> element;
    Check(elements.get_Items(index, element.Put()));
    return element;
}

com::ComPtr<vecdraft::IProperties> PropertiesOf(vecdraft::IElement& element) {
    com::ComPtr<vecdraft::IProperties> properties;
    Check(element.get_Properties(properties.Put()));
    return properties;
}

vecdraft::TxElementType KindOf(vecdraft::IElement& element) {
    vecdraft::TxElementType kind{};
    Check(element.get_ElementType(&kind));
    return kind;
}

bool HasParent(vecdraft::IElement& element) {
    com::VARIANT_BOOL parent = com::VARIANT_FALSE;
    Check(element.HasParent(&parent));
    // Any value other than VARIANT_FALSE counts as true, not only VARIANT_TRUE.
    return parent != com::VARIANT_FALSE;
}

QString PropertyText(vecdraft::IProperties& properties, const QString& name) {
    com::Variant value;
    Check(properties.get_Values(Wide(name), &value));
    // The variant becomes text whatever type the control stored in it.
    return QString::fromStdU16String(com::VariantToString(value));
}

std::int32_t AddProperty(vecdraft::IProperties& properties, const QString& name, const QString& value) {
    // Starts at -1, so the value only changes when the call writes an index.
    std::int32_t index = -1;
    Check(properties.Add(Wide(name), com::Variant::FromString(Wide(value)), &index));
    return index;
}

bool HasProperty(vecdraft::IProperties& properties, const QString& name) {
    std::int32_t index = -1;
    Check(properties.IndexOfName(Wide(name), &index));
    // A negative index means no property has that name.
    return index >= 0;
}

} // namespace zor::app
