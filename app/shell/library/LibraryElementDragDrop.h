#pragma once

#include "dragdrop/WidgetDragDrop.h"

namespace zor::app {

// The drag source of the library lists; a drag lives for one press.
class TLibraryElementDragDrop : public dragdrop::WidgetDragDrop {
protected:
    void DropData(dragdrop::TDataObject& data, dragdrop::KeyState keys, int x, int y,
                  dragdrop::TDragDropEffect& effect) override;
};

} // namespace zor::app
