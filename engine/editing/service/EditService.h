#pragma once

#include "editing/service/EditTempElement.h"
#include "editing/service/ElementDragDrop.h"
#include "editing/service/MarkPoint.h"
#include "editing/session/EditSession.h"
#include "model/ole/OleEditService.h"
#include "view/ViewRepainter.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

namespace zor::dragdrop {
class DragRunner;
}

namespace zor {

class TCADView;
class TOLEElement;

// The editing side of one view: the session's editing with what needs the
// window: the marks and previews drawn over it, the in-place text editor,
// the clipboard, and the view as drop target and drag source.
class TEditService final : public TEditSession, public IOleEditService {
public:
    // The view must show a document (std::invalid_argument otherwise); both
    // must outlive the service. The desktop services reach embedded objects.
    explicit TEditService(TCADView& view, const TOleServices& oleServices = {});
    ~TEditService() override;
    TEditService(const TEditService&) = delete;
    TEditService& operator=(const TEditService&) = delete;

    // The end of every drop on the view; X, Y window pixels of the drop.
    std::function<void(TEditService& sender, TCADView& view, int x, int y)> OnElementsDropped;

    TCADView& View() const { return view_; }

    // ---- flags of the window
    bool GetPrintPreview() const { return printPreview_; }
    void SetPrintPreview(bool value) { printPreview_ = value; }
    bool GetShowTempElements() const { return showTempElements_; }
    void SetShowTempElements(bool value) { showTempElements_ = value; }

    // Before the drawing is replaced (New, a load): lets go of everything that
    // points into it, so nothing is left to reach freed elements. Empties the
    // selection, the undo history and the removed elements, takes away every
    // mark and the previews of a drag, and frees the scratch elements and the
    // copies the previews show (the holders stay with the tools that own them).
    void ReleaseDrawing();

    // The session's, or the key passed to the in-place text editor while it shows.
    void Delete();
    // The session's, or all text of the in-place text editor while it shows.
    void SelectAll();

    // ---- clipboard; all three act on the in-place text editor while it shows
    // The selection as elements and as a picture.
    void Copy();
    // Copy, then Delete: with a connection point selected, its whole element
    // is copied and only the point deleted.
    void Cut();
    // Text, the engine's elements, a picture or an embeddable file from the
    // clipboard, in that order of preference, as one step. Repeated pastes
    // step on by (5, -5) from the view's centre. Damaged element data raises
    // its read error and adds nothing. special is not used.
    void Paste(bool special = false);

    // ---- dragging and dropping on the view
    // Drags the selection out of the view until the drop or the cancel,
    // offered as elements and as one templet (TElementDataObject); startPoint
    // is the world point where the drag began. A drop back on this view adds
    // nothing and reads no data: it only fires OnElementsDropped, with
    // DragFormat the elements format, so the tool that started the drag moves
    // the selection itself. Nothing without a selection or while editing is
    // disabled.
    void DragSelection(const TCADPoint& startPoint);
    // True while DragSelection runs.
    bool Dragging() const { return dropTarget_->Dragging(); }
    // The drag loop; none gives the window system's. Tests deliver drag
    // events to the views from inside it.
    void SetDragRunner(std::shared_ptr<dragdrop::DragRunner> runner);
    // The view's drop target, which calls the handlers below.
    TElementDragDrop& DropTarget() { return *dropTarget_; }
    // The format of the data now or last dragged over the view; 0 at first
    // and after data that could not be read.
    dragdrop::ClipFormat DragFormat() const { return dragFormat_; }

    // The drop target's handlers; x, y are window pixels. Data offered as
    // elements or as a templet is accepted while editing is on.
    bool DropAccept(const dragdrop::TDataObject& data) const;
    // Decodes the dragged elements and places them at the pointer (plus the
    // data's offset) for the previews. False when the data cannot be read:
    // the drag is refused.
    bool DragEnter(const TElementDragDrop::Read& data, int x, int y);
    // Moves the previews with the pointer, snapped, and shows connection
    // marks where the dragged elements would connect.
    void DragOver(int x, int y);
    // Erases the previews and marks and frees the dragged elements.
    void DragLeave();
    // Adds the dropped elements at the drop point plus the data's offset:
    // an element list as one group (two undo steps), a templet through the
    // templet buffer. data is empty for a drag that started on this view.
    // Fires OnElementsDropped in every case; false when the data could not
    // be read, and then nothing was added.
    bool DropElements(const TElementDragDrop::Read& data, int x, int y);
    // The previews and connection marks of the drag over the view.
    const std::vector<TEditTempElement*>& DragPreviews() const { return dragPreviews_; }
    const std::vector<TMarkHandle>& DragConnectionMarks() const { return dragConnectionMarks_; }

    // ---- the templet buffer from the host
    // The templet record the next Drop places, with the properties (copied;
    // none keeps the record's own) and the kind the placed element gets.
    void SetTempletElement(std::vector<std::uint8_t> record, const ICustomPropertySource* properties,
                           std::uint8_t kind);
    // Places a new copy of the buffered templet with its extent's centre on
    // the snapped point, as one undo step, selected alone. The properties and
    // kind of SetTempletElement go only to its own bytes: a templet dropped on
    // the view keeps its own. None while editing is disabled or the buffer is
    // empty; damage raises its read error and adds nothing.
    TElement* Drop(const TCADPoint& point);
    // Shows a connection mark wherever a connection point of the elements,
    // moved by offset, meets a free one of the drawing (for dragged
    // elements, not one of the selection's).
    void MarkConnectionPoints(const std::vector<TElement*>& elements, const TCADPoint& offset);

    // Embeds a file the user picks; none when the user cancels.
    TOLEElement* DrawOleElement(const TCADPoint& point);

    // ---- marks: handles stay unique for the life of the service
    TMarkHandle AddMark(const TElement& templ, const TCADPoint& position);
    // Nothing for a handle of no mark.
    void RemoveMark(TMarkHandle mark);
    bool HasMark(TMarkHandle mark) const { return FindMark(mark) != nullptr; }
    int MarkCount() const { return static_cast<int>(marks_.size()); }
    void EraseMarks();
    // The mark's copy placed in window pixels; none for a handle of no mark.
    TElement* GetMarkElement(TMarkHandle mark);
    const TElement& GripTemplate() const { return *gripTemplate_; }
    const TElement& ConnectionMarkTemplate() const { return *connectionMarkTemplate_; }
    const TElement& PointMarkTemplate() const { return *pointMarkTemplate_; }
    const TElement& SnapMarkTemplate() const { return *snapMarkTemplate_; }
    // The history's change handler: takes away the marks of the last check.
    void ClearFreeConnectionMarks() override;
    int FreeConnectionMarkCount() const { return static_cast<int>(freeConnectionMarks_.size()); }

    // ---- previews and scratch elements
    TEditTempElement& NewTempElement();
    // Nothing for a holder that is not the service's.
    void RemoveTempElement(TEditTempElement& holder);
    // Erases what the holder showed, then draws the element (none: nothing)
    // in exclusive-or mode and keeps a copy of it.
    void UpdateTempElement(const TElement* element, TEditTempElement& holder);
    void AddScratchElement(std::unique_ptr<TElement> element);
    // False and none beyond the count.
    bool GetScratchElement(int index, TElement*& element) const;
    int ScratchElementCount() const { return static_cast<int>(scratch_.size()); }
    void ClearTempElements();
    void EraseTempElements();
    // After every window paint: scratch elements, previews, the selection's
    // marks, grips and marks; nothing while PrintPreview is on.
    void PaintMarks();

    // ---- IEditContext
    // Erases and frees every mark, also those the connection check made.
    void ClearMarks() override;

    // ---- IOleEditService
    ITextMeasurer* GetTextMeasurer() override;
    double GetDisplayScale() const override;
    double PixelsToWorld(std::int32_t pixels) const override;
    std::int64_t WorldToPixels(double length) const override;
    void RefreshSelectionMarks() override;
    void Repaint() override;
    TOleServices GetOleServices() override { return oleServices_; }

protected:
    void RefreshWindow(bool all) override;
    void UpdateCaptureSteps() override;
    void MarkFreeConnection(const TCADPoint& point) override;

private:
    TMarkPoint* FindMark(TMarkHandle mark) const;
    // An empty embedded object 4 mm square around point, drawn without outline.
    std::unique_ptr<TOLEElement> NewOleElement(const TCADPoint& point);
    std::vector<std::unique_ptr<TElement>> ClipboardElements(const TCADPoint& centre, TCADPoint& shift);
    void DrawHeld(TElement& element, std::uint8_t mode);
    void DrawGrips();

    void BindDropTarget();
    static bool IsTwoPort(const TElement& element);
    bool MarkConnectorEnds(const TElement& symbol, const TCADPoint& total);
    void DropElementList(std::span<const std::uint8_t> record, const TCADPoint& point);
    void RemoveDragMarks();
    // Erases what the holder shows, moves it by offset and draws it again.
    void MoveTempElement(TEditTempElement& holder, const TCADPoint& offset);
    void EndDragPreview() noexcept;

    TCADView& view_;
    TCADViewData& document_;
    // The view repaints as the document's notices tell.
    TViewRepainter repainter_;
    TOleServices oleServices_;
    std::vector<std::unique_ptr<TElement>> scratch_;
    std::vector<std::unique_ptr<TEditTempElement>> tempElements_;
    std::vector<std::unique_ptr<TMarkPoint>> marks_;
    std::vector<TMarkHandle> freeConnectionMarks_;
    TMarkHandle nextMark_ = 1;
    std::unique_ptr<TElement> gripTemplate_;
    bool showTempElements_ = true;
    bool printPreview_ = false;
    std::unique_ptr<TElement> connectionMarkTemplate_;
    std::unique_ptr<TElement> pointMarkTemplate_;
    std::unique_ptr<TElement> snapMarkTemplate_;
    // The view's centre at the last copy or paste, and where the next paste goes from there.
    TCADPoint pasteCentre_;
    TCADPoint pasteOffset_;
    std::vector<std::uint8_t> templetBuffer_;
    // The bytes of the last SetTempletElement, which its properties and kind belong to.
    std::vector<std::uint8_t> templetSet_;
    TCustomProperties templetProperties_;
    bool templetHasProperties_ = false;
    std::uint8_t templetKind_ = 0;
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
    // Last: its handlers call into everything above.
    std::unique_ptr<TElementDragDrop> dropTarget_;
};

} // namespace zor
