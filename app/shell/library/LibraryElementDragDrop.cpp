/*
 * Drops on the library drag source are handled just as the base widget drag source handles them.
 */
#include "LibraryElementDragDrop.h"

namespace zor::app {

void TLibraryElementDragDrop::DropData(dragdrop::TDataObject& data, dragdrop::KeyState keys, int x, int y,
                                       dragdrop::TDragDropEffect& effect) {
    WidgetDragDrop::DropData(data, keys, x, y, effect);
}

} // namespace zor::app
