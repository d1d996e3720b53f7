#pragma once

#include "com/Variant.h"

#include <QString>

#include <array>

namespace zor::app {

// The DXF line-type names of the engine's nine line types when nobody chose others.
std::array<QString, 9> DefaultDxfLineTypeNames();
// The names as the array of texts the control's DXF export takes.
com::Variant DxfLineTypesVariant(const std::array<QString, 9>& names);

} // namespace zor::app
