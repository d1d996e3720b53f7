#pragma once

#include "DrawingHost.h"
#include "ElementAccess.h"

#include "com/ComPtr.h"

#include <QString>

#include <cstdint>

// What the commands read and set through the current control's selection;
// each raises THostError with the control's text when a member fails.
namespace zor::app {

com::ComPtr<vecdraft::IElements> SelectionOf(vecdraft::IVecdraft& control);
// The selection's count; 0 without a control.
std::int32_t SelectionCount(vecdraft::IVecdraft* control);
// An element's sub-elements.
com::ComPtr<vecdraft::IElements> ChildrenOf(vecdraft::IElement& element);
bool IsLabel(vecdraft::IElement& element, const QString& property);
void SetIsLabel(vecdraft::IElement& element, const QString& property, bool show);

} // namespace zor::app
