/*
 * Reads a dropped data object into a record, its format and, for elements, the pointer offset. The
 * elements format is tried first, and the templet format only when elements are not offered. When
 * no block could be read, Format is left as Read starts it.
 */
#include "editing/service/ElementDragDrop.h"

#include "dragdrop/DragDropConst.h"
#include "dragdrop/DragPayload.h"

namespace zor {

TElementDragDrop::Read TElementDragDrop::ReadDropData(dragdrop::TDataObject& data) {
    Read read;
    dragdrop::Medium medium;
    if (data.GetData(dragdrop::InitElementsFormatEtc(), medium) == com::S_OK) {
        if (const auto split = dragdrop::SplitDragElements(medium.Bytes)) {
            read.Record.assign(split->Record.begin(), split->Record.end());
            read.Format = dragdrop::CFElements();
            read.Offset = MakeCADPoint3D(split->Offset.X, split->Offset.Y, split->Offset.Z);
        }
        // An elements block that does not split ends the read, and the templet is not tried.
        return read;
    }
    medium = {};
    if (data.GetData(dragdrop::InitTempletFormatEtc(), medium) == com::S_OK) {
        if (const auto record = dragdrop::TempletRecord(medium.Bytes)) {
            read.Record.assign(record->begin(), record->end());
            read.Format = dragdrop::CFTempletElement();
        }
    }
    return read;
}

} // namespace zor
