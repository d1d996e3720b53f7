/*
 * Thin wrappers over the drawing control that turn a null selection or element list into
 * THostError, so callers may dereference the result directly.
 */
#include "SelectionAccess.h"
#include "ElementAccess.h"

#include "com/WideString.h"

#include <string>

namespace zor::app {

using namespace vecdraft;

namespace {

} // namespace

com::ComPtr<IElements> SelectionOf(IVecdraft& control) {
    com::ComPtr<IElements> selection;
    Check(control.get_Selection(selection.Put()));
    if (!selection)
        throw THostError("The drawing control has no selection.");
    return selection;
}

// A missing control counts as an empty selection rather than an error.
std::int32_t SelectionCount(IVecdraft* control) {
    return control ? CountOf(*SelectionOf(*control).Get()) : 0;
}

com::ComPtr<IElements> ChildrenOf(IElement& element) {
    com::ComPtr<IElements> elements;
    Check(element.get_Elements(elements.Put()));
    if (!elements)
        throw THostError("The element has no element list.");
    return elements;
}

bool IsLabel(IElement& element, const QString& property) {
    com::VARIANT_BOOL shown = com::VARIANT_FALSE;
    Check(PropertiesOf(element)->get_IsLabel(Wide(property), &shown));
    // Any value other than false counts as shown.
    return shown != com::VARIANT_FALSE;
}

void SetIsLabel(IElement& element, const QString& property, bool show) {
    Check(PropertiesOf(element)->put_IsLabel(Wide(property), show ? com::VARIANT_TRUE : com::VARIANT_FALSE));
}

} // namespace zor::app
