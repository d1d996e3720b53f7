#pragma once

#include "com/ComPtr.h"
#include "dragdrop/WidgetDragDrop.h"

#include <QByteArray>

namespace zor::vecdraft {
class IVecdraft;
}

namespace zor::app {

// The drop target of the database editor's preview: it keeps the bytes of
// the last foreign drop in each element format, and the drawing control that
// previews them.
class TMyElementDragDrop : public dragdrop::WidgetDragDrop {
public:
    void SetView(vecdraft::IVecdraft* control);
    vecdraft::IVecdraft* View() const { return view_.Get(); }

    // The last dropped "ZOR CAD Templet Element" and "ZOR CAD Elements" data;
    // the taker clears them.
    QByteArray& TempletStream() { return templet_; }
    QByteArray& ElementsStream() { return elements_; }

protected:
    // Both kept blocks are emptied first, so a format the source fails to
    // render never leaves an earlier drop's bytes behind.
    void DropData(dragdrop::TDataObject& data, dragdrop::KeyState keys, int x, int y,
                  dragdrop::TDragDropEffect& effect) override;

private:
    com::ComPtr<vecdraft::IVecdraft> view_;
    QByteArray templet_;
    QByteArray elements_;
};

} // namespace zor::app
