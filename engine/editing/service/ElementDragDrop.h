#pragma once

#include "dragdrop/FormatEtc.h"
#include "dragdrop/WidgetDragDrop.h"
#include "editing/service/EditTempElement.h"
#include "editing/service/MarkPoint.h"
#include "model/records/CustomProperties.h"
#include "model/math/CADTypes.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace zor {

class TCADView;
class TCADViewData;
class TEditOverlay;
class TEditService;
class TElement;

// The view as drop target and drag source, and the templet a host drops: the
// previews and connection marks that follow a drag over the view, the drop of
// elements and templets, the drag of the selection. Dropped data comes from
// outside, so a block too short for its record header (and, for elements,
// the trailing offset) or with a non-finite offset is not taken. The data of
// a drag is read once, when it enters; its drop places what was read then.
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

    // Becomes the service's view's drop target; the service must outlive it.
    explicit TElementDragDrop(TEditService& service);
    ~TElementDragDrop() override;

    // Drags the selection out of the view until the drop or the cancel; see
    // TEditService::DragSelection.
    void DragSelection(const TCADPoint& startPoint);
    // The format of the data now or last dragged over the view; 0 at first
    // and after data that could not be read.
    dragdrop::ClipFormat DragFormat() const { return dragFormat_; }

    // The drop target's entry points, and below what they do; x, y are
    // window pixels (see TEditService).
    using dragdrop::WidgetDragDrop::DragEnter;
    using dragdrop::WidgetDragDrop::DragOver;
    using dragdrop::WidgetDragDrop::Drop;
    bool DropAccept(const dragdrop::TDataObject& data) const;
    bool DragEntered(Read data, int x, int y);
    void DraggedOver(int x, int y);
    void DragLeft();
    bool DropElements(const Read& data, int x, int y);
    const std::vector<TEditTempElement*>& DragPreviews() const { return dragPreviews_; }
    const std::vector<TMarkHandle>& DragConnectionMarks() const { return dragConnectionMarks_; }
    void MarkConnectionPoints(const std::vector<TElement*>& elements, const TCADPoint& offset);
    // Erases the previews and marks and frees the dragged elements; never fails.
    void EndDragPreview() noexcept;

    // ---- the templet from the host
    void SetTempletElement(std::vector<std::uint8_t> record, const ICustomPropertySource* properties,
                           std::uint8_t kind);
    const std::vector<std::uint8_t>& Templet() const { return templet_; }
    // A new copy of the templet record with its extent's centre on the
    // snapped point, as one undo step, selected alone. The properties and
    // kind of SetTempletElement go only to the bytes it was given: a templet
    // dragged onto the view keeps its own. None while editing is disabled or
    // the record is empty; damage raises its read error and adds nothing.
    TElement* Drop(std::span<const std::uint8_t> record, const TCADPoint& point);

private:
    static bool IsTwoPort(const TElement& element);
    bool MarkConnectorEnds(const TElement& symbol, const TCADPoint& total);
    void DropElementList(std::span<const std::uint8_t> record, const TCADPoint& point);
    void RemoveDragMarks();

    TEditService& service_;
    TCADView& view_;
    TCADViewData& document_;
    TEditOverlay& overlay_;
    // The last SetTempletElement's bytes, which its properties and kind belong to.
    std::vector<std::uint8_t> templet_;
    TCustomProperties templetProperties_;
    bool templetHasProperties_ = false;
    std::uint8_t templetKind_ = 0;
    // What the drag over the view carries, read when it entered.
    Read entered_;
    dragdrop::ClipFormat dragFormat_ = 0;
    // The elements dragged over the view: the trees (owned) and every
    // element of them in record order.
    std::vector<std::unique_ptr<TElement>> draggedTrees_;
    std::vector<TElement*> draggedAll_;
    // The trees and the members below their direct children: what snapping
    // is given, each connection point once.
    std::vector<TElement*> draggedSnapped_;
    std::vector<TEditTempElement*> dragPreviews_;
    std::vector<TMarkHandle> dragConnectionMarks_;
    TCADPoint dragStart_;
    TCADPoint lastDragPoint_;
};

} // namespace zor
