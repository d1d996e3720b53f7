/*
 * Resolves the three element format names to clipboard format ids once per process, and builds the
 * standard FormatEtc requests for the elements and templet formats.
 */
#include "dragdrop/DragDropConst.h"

#include "dragdrop/FormatRegistry.h"

namespace zor::dragdrop {

namespace {

struct Registered {
    ClipFormat Elements;
    ClipFormat Templet;
    ClipFormat ElementProperty;
};

const Registered& Formats() {
    // Built on the first call of any accessor, and later calls reuse the same ids. Braced
    // initialisers run left to right, so the names reach the registry in declaration order.
    static const Registered formats{
        FormatRegistry::Instance().Find(kElementsFormatName),
        FormatRegistry::Instance().Find(kTempletFormatName),
        FormatRegistry::Instance().Find(kElementPropertyFormatName),
    };
    return formats;
}

} // namespace

ClipFormat CFElements() {
    return Formats().Elements;
}

ClipFormat CFTempletElement() {
    return Formats().Templet;
}

ClipFormat CFElementProperty() {
    return Formats().ElementProperty;
}

FormatEtc InitElementsFormatEtc() {
    return FormatEtc{CFElements(), DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

FormatEtc InitTempletFormatEtc() {
    return FormatEtc{CFTempletElement(), DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

} // namespace zor::dragdrop
