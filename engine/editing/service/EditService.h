#pragma once

#include "editing/service/EditOverlay.h"
#include "editing/service/ElementDragDrop.h"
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
// window: the in-place text editor, the clipboard, the overlay of marks and
// previews drawn over it, and the view as drop target and drag source.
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
    bool GetPrintPreview() const { return overlay_.GetPrintPreview(); }
    void SetPrintPreview(bool value) { overlay_.SetPrintPreview(value); }
    bool GetShowTempElements() const { return overlay_.GetShowTempElements(); }
    void SetShowTempElements(bool value) { overlay_.SetShowTempElements(value); }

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

    // ---- dragging and dropping on the view (the drop target's)
    // Drags the selection out of the view until the drop or the cancel,
    // offered as elements and as one templet (TElementDataObject); startPoint
    // is the world point where the drag began. A drop back on this view adds
    // nothing and reads no data: it only fires OnElementsDropped, with
    // DragFormat the elements format, so the tool that started the drag moves
    // the selection itself. Nothing without a selection or while editing is
    // disabled.
    void DragSelection(const TCADPoint& startPoint) { drops_->DragSelection(startPoint); }
    // True while DragSelection runs.
    bool Dragging() const { return drops_->Dragging(); }
    // The drag loop; none gives the window system's. Tests deliver drag
    // events to the views from inside it.
    void SetDragRunner(std::shared_ptr<dragdrop::DragRunner> runner) { drops_->SetDragRunner(std::move(runner)); }
    // The view's drop target, which calls the handlers below.
    TElementDragDrop& DropTarget() { return *drops_; }
    // The format of the data now or last dragged over the view; 0 at first
    // and after data that could not be read.
    dragdrop::ClipFormat DragFormat() const { return drops_->DragFormat(); }

    // The drop target's handlers; x, y are window pixels. Data offered as
    // elements or as a templet is accepted while editing is on.
    bool DropAccept(const dragdrop::TDataObject& data) const { return drops_->DropAccept(data); }
    // Decodes the dragged elements and places them at the pointer (plus the
    // data's offset) for the previews. False when the data cannot be read:
    // the drag is refused.
    bool DragEnter(const TElementDragDrop::Read& data, int x, int y) { return drops_->DragEntered(data, x, y); }
    // Moves the previews with the pointer, snapped, and shows connection
    // marks where the dragged elements would connect.
    void DragOver(int x, int y) { drops_->DraggedOver(x, y); }
    // Erases the previews and marks and frees the dragged elements.
    void DragLeave() { drops_->DragLeft(); }
    // Adds the dropped elements at the drop point plus the data's offset:
    // an element list as one group (two undo steps), a templet as Drop does.
    // data is empty for a drag that started on this view. Fires
    // OnElementsDropped in every case; false when the data could not be
    // read, and then nothing was added.
    bool DropElements(const TElementDragDrop::Read& data, int x, int y) { return drops_->DropElements(data, x, y); }
    // The previews and connection marks of the drag over the view.
    const std::vector<TEditTempElement*>& DragPreviews() const { return drops_->DragPreviews(); }
    const std::vector<TMarkHandle>& DragConnectionMarks() const { return drops_->DragConnectionMarks(); }

    // ---- the templet from the host
    // The templet record the next Drop places, with the properties (copied;
    // none keeps the record's own) and the kind the placed element gets.
    void SetTempletElement(std::vector<std::uint8_t> record, const ICustomPropertySource* properties,
                           std::uint8_t kind) {
        drops_->SetTempletElement(std::move(record), properties, kind);
    }
    // Places a new copy of the templet with its extent's centre on the
    // snapped point, as one undo step, selected alone. None while editing is
    // disabled or no templet is set; damage raises its read error and adds
    // nothing.
    TElement* Drop(const TCADPoint& point) { return drops_->Drop(drops_->Templet(), point); }
    // Shows a connection mark wherever a connection point of the elements,
    // moved by offset, meets a free one of the drawing (for dragged
    // elements, not one of the selection's).
    void MarkConnectionPoints(const std::vector<TElement*>& elements, const TCADPoint& offset) {
        drops_->MarkConnectionPoints(elements, offset);
    }

    // Embeds a file the user picks; none when the user cancels.
    TOLEElement* DrawOleElement(const TCADPoint& point);

    // ---- marks, previews and scratch elements over the view (the overlay's)
    TEditOverlay& Overlay() { return overlay_; }
    TMarkHandle AddMark(const TElement& templ, const TCADPoint& position) { return overlay_.AddMark(templ, position); }
    void RemoveMark(TMarkHandle mark) { overlay_.RemoveMark(mark); }
    bool HasMark(TMarkHandle mark) const { return overlay_.HasMark(mark); }
    int MarkCount() const { return overlay_.MarkCount(); }
    void EraseMarks() { overlay_.EraseMarks(); }
    TElement* GetMarkElement(TMarkHandle mark) { return overlay_.GetMarkElement(mark); }
    const TElement& GripTemplate() const { return overlay_.GripTemplate(); }
    const TElement& ConnectionMarkTemplate() const { return overlay_.ConnectionMarkTemplate(); }
    const TElement& PointMarkTemplate() const { return overlay_.PointMarkTemplate(); }
    const TElement& SnapMarkTemplate() const { return overlay_.SnapMarkTemplate(); }
    // The history's change handler: takes away the marks of the last check.
    void ClearFreeConnectionMarks() override { overlay_.ClearFreeConnectionMarks(); }
    int FreeConnectionMarkCount() const { return overlay_.FreeConnectionMarkCount(); }
    TEditTempElement& NewTempElement() { return overlay_.NewTempElement(); }
    void RemoveTempElement(TEditTempElement& holder) { overlay_.RemoveTempElement(holder); }
    void UpdateTempElement(const TElement* element, TEditTempElement& holder) {
        overlay_.UpdateTempElement(element, holder);
    }
    void AddScratchElement(std::unique_ptr<TElement> element) { overlay_.AddScratchElement(std::move(element)); }
    bool GetScratchElement(int index, TElement*& element) const { return overlay_.GetScratchElement(index, element); }
    int ScratchElementCount() const { return overlay_.ScratchElementCount(); }
    void ClearTempElements() { overlay_.ClearTempElements(); }
    void EraseTempElements() { overlay_.EraseTempElements(); }
    void PaintMarks() { overlay_.PaintMarks(); }

    // ---- IEditContext
    // Erases and frees every mark, also those the connection check made.
    void ClearMarks() override { overlay_.ClearMarks(); }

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
    void MarkFreeConnection(const TCADPoint& point) override { overlay_.MarkFreeConnection(point); }

private:
    // An empty embedded object 4 mm square around point, drawn without outline.
    std::unique_ptr<TOLEElement> NewOleElement(const TCADPoint& point);
    std::vector<std::unique_ptr<TElement>> ClipboardElements(const TCADPoint& centre, TCADPoint& shift);

    TCADView& view_;
    TCADViewData& document_;
    // The view repaints as the document's notices tell.
    TViewRepainter repainter_;
    TOleServices oleServices_;
    // The view's centre at the last copy or paste, and where the next paste goes from there.
    TCADPoint pasteCentre_;
    TCADPoint pasteOffset_;
    TEditOverlay overlay_;
    // Last: its handlers call into everything above.
    std::unique_ptr<TElementDragDrop> drops_;
};

} // namespace zor
