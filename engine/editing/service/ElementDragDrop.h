#pragma once

#include "dragdrop/FormatEtc.h"
#include "dragdrop/WidgetDragDrop.h"
#include "model/math/CADTypes.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace zor {

// The view's drop target: it turns dropped data into the bytes of an element
// record and the point at which the elements are to land. Dropped data comes
// from outside, so a block too short for its record header (and, for
// elements, the trailing offset) or with a non-finite offset is not taken.
class TElementDragDrop : public dragdrop::WidgetDragDrop {
public:
    // What a drag carries: the record (without the trailing offset), its
    // format (elements preferred, then templet; 0 for neither or damage) and
    // the offset from the pointer to the elements' centre (zero for a templet).
    struct Read {
        std::vector<std::uint8_t> Record;
        dragdrop::ClipFormat Format = 0;
        TCADPoint Offset;
    };

    static Read ReadDropData(dragdrop::TDataObject& data);

    // The last drop of a drag that did not start here; empty otherwise.
    const Read& Dropped() const { return dropped_; }
    // Dropped, which is emptied.
    Read TakeDropped() { return std::exchange(dropped_, {}); }

protected:
    void DropData(dragdrop::TDataObject& data, dragdrop::KeyState keys, int x, int y,
                  dragdrop::TDragDropEffect& effect) override;

private:
    Read dropped_;
};

} // namespace zor
