/*
 * Holds the bytes of one library drag and offers them in the one element format the constructor
 * was given. RenderData copies them into the medium and refuses any other format.
 */
#include "ElementsDataObject.h"

#include "dragdrop/DragDropConst.h"

#include <new>
#include <utility>

namespace zor::app {

TElementsDataObject::TElementsDataObject(std::vector<std::uint8_t> bytes, dragdrop::ClipFormat format)
    : bytes_(std::move(bytes)) {
    if (format == dragdrop::CFElements())
        SetData(dragdrop::InitElementsFormatEtc(), false);
    else if (format == dragdrop::CFTempletElement())
        SetData(dragdrop::InitTempletFormatEtc(), false);
}

dragdrop::HRESULT TElementsDataObject::RenderData(const dragdrop::FormatEtc& format, dragdrop::Medium& medium) {
    if (format.cfFormat != dragdrop::CFElements() && format.cfFormat != dragdrop::CFTempletElement())
        return com::E_FAIL;
    // A failed copy is reported as out of memory rather than thrown to the data object's callers.
    try {
        medium.Bytes = bytes_;
    } catch (const std::bad_alloc&) {
        return com::E_OUTOFMEMORY;
    }
    medium.tymed = dragdrop::TYMED_HGLOBAL;
    return com::S_OK;
}

} // namespace zor::app
