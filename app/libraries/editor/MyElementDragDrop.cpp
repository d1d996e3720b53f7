/*
 * Keeps the preview's drawing control. On each drop it copies what the data object renders in the
 * templet and element-list formats into two byte buffers, which the editor takes.
 */
#include "editor/MyElementDragDrop.h"

#include "dragdrop/DragDropConst.h"
#include "typelib/VecdraftControl.h"

namespace zor::app {

namespace {

void Take(dragdrop::TDataObject& data, const dragdrop::FormatEtc& format, QByteArray& into) {
    dragdrop::Medium medium;
    // A format that fails to render leaves into untouched, and DropData has already emptied it.
    if (data.GetData(format, medium) == com::S_OK)
        into = QByteArray(reinterpret_cast<const char*>(medium.Bytes.data()), static_cast<qsizetype>(medium.Bytes.size()));
}

} // namespace

void TMyElementDragDrop::SetView(vecdraft::IVecdraft* control) {
    view_ = com::ComPtr<vecdraft::IVecdraft>(control);
}

void TMyElementDragDrop::DropData(dragdrop::TDataObject& data, dragdrop::KeyState, int, int,
                                  dragdrop::TDragDropEffect&) {
    templet_.clear();
    elements_.clear();
    Take(data, dragdrop::InitTempletFormatEtc(), templet_);
    Take(data, dragdrop::InitElementsFormatEtc(), elements_);
}

} // namespace zor::app
