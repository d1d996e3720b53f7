#pragma once

#include "DrawingHost.h"

#include <QString>

#include <cstdint>
#include <string>

namespace zor::app {

// Text as the control's members take it.
inline std::u16string Wide(const QString& text) {
    return text.toStdU16String();
}

// Checked reads and writes of a control's elements and their properties,
// raising THostError with the control's text when a member fails.
com::ComPtr<vecdraft::IElements> ElementsOf(vecdraft::IVecdraft& control);
std::int32_t CountOf(vecdraft::IElements& elements);
com::ComPtr<vecdraft::IElement> ItemOf(vecdraft::IElements& elements, std::int32_t index);
com::ComPtr<vecdraft::IProperties> PropertiesOf(vecdraft::IElement& element);
vecdraft::TxElementType KindOf(vecdraft::IElement& element);
bool HasParent(vecdraft::IElement& element);

// A property's value as text; empty when the element has no such property.
QString PropertyText(vecdraft::IProperties& properties, const QString& name);
// Adds the property, or sets its value when it is there; answers its index.
std::int32_t AddProperty(vecdraft::IProperties& properties, const QString& name, const QString& value);
bool HasProperty(vecdraft::IProperties& properties, const QString& name);

} // namespace zor::app
