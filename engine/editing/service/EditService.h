#pragma once

#include "editing/capture/CADCaptureService.h"
#include "editing/capture/ViewPortCaptureView.h"
#include "editing/commands/CommandList.h"
#include "editing/commands/EditContext.h"
#include "editing/commands/RemovedElements.h"
#include "editing/selection/SelectedObjects.h"
#include "editing/service/ArrangeModes.h"
#include "editing/service/EditTempElement.h"
#include "editing/service/ElementDragDrop.h"
#include "editing/service/MarkPoint.h"
#include "editing/service/ViewSelectionPainter.h"
#include "editing/snap/SnapService.h"
#include "model/ole/OleEditService.h"
#include "model/styles/ComplexStyle.h"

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
class TCommand;
class TCommandGroup;
class TConnectorElement;
class TConnectorSocketElement;
class TGridElement;
class TOLEElement;

// The editing side of one view: it owns the selection, the undo history, the
// elements taken out of the drawing, hit capture and snapping, the marks and
// previews drawn over the window, and makes every change to the drawing as an
// undoable command. While EnabledEdit is off, every operation that would
// change the drawing does nothing.
//
// Every command is pushed, then executed; one that fails while it executes
// is taken out of the history again and the error reaches the caller. A group
// takes back what its done children changed before the error leaves it.
class TEditService final : public IEditContext, public IOleEditService {
public:
    using TElementEvent = std::function<void(TEditService& sender, TElement& element)>;

    // The view must show a document (std::invalid_argument otherwise); both
    // must outlive the service. The desktop services reach embedded objects.
    explicit TEditService(TCADView& view, const TOleServices& oleServices = {});
    ~TEditService() override;
    TEditService(const TEditService&) = delete;
    TEditService& operator=(const TEditService&) = delete;

    // An element entered the drawing through an add command.
    TElementEvent OnElementAdded;
    // The end of every drop on the view; X, Y window pixels of the drop.
    std::function<void(TEditService& sender, TCADView& view, int x, int y)> OnElementsDropped;

    TCADView& View() const { return view_; }
    TCommandList& History() { return history_; }
    TSnapService& GetSnapService() { return *snap_; }
    TCADCaptureService& GetCaptureService() { return capture_; }
    const ICaptureView& GetCaptureView() const { return captureView_; }
    TComplexStyle& EditStyle() { return editStyle_; }

    // ---- flags
    bool GetEnabledEdit() const { return enabledEdit_; }
    void SetEnabledEdit(bool value) { enabledEdit_ = value; }
    bool GetSnapGrid() const { return snapGrid_; }
    void SetSnapGrid(bool value) { snapGrid_ = value; }
    bool GetAutoConnector() const { return autoConnector_; }
    void SetAutoConnector(bool value) { autoConnector_ = value; }
    bool GetLockElementGroup() const { return lockElementGroup_; }
    void SetLockElementGroup(bool value) { lockElementGroup_ = value; }
    bool GetPrintPreview() const { return printPreview_; }
    void SetPrintPreview(bool value) { printPreview_ = value; }
    bool GetShowTempElements() const { return showTempElements_; }
    void SetShowTempElements(bool value) { showTempElements_ = value; }

    // ---- adding and deleting
    // Adds a new element (with its members when withChildren) as one undo
    // step and selects it alone. While editing is disabled the element is
    // freed and none is returned.
    TElement* AddElement(std::unique_ptr<TElement> element, const std::string& caption, bool withChildren);
    // Brings back an element that waits among the removed elements, with its ID.
    TElement* AddElement(TElement& removed, const std::string& caption, bool withChildren);
    // All as one step, selected; nothing for an empty list.
    void AddElements(std::vector<std::unique_ptr<TElement>> elements, bool withChildren);
    // Executes a group the caller pushed already, with updates held.
    void ExecuteGroup(TCommandGroup& group);
    // Pushes a command the caller made and executes it with updates held
    // (an empty group too); one that fails is taken out of the history again.
    TCommand& Execute(std::unique_ptr<TCommand> command);
    // Deletes the selection with every connector attached to it or to its
    // members, or the selected connection point, or passes the key to the
    // in-place text editor while it shows.
    void Delete();
    // A label of owner showing text, placed around the owner's extent by
    // position (0 top left, clockwise to 7 left; anything else the centre).
    // None for an owner that is itself a label.
    TElement* AddLabel(TElement& owner, const std::string& labelName, int position, const std::string& text);
    void DeleteLabel(TElement& owner, TElement& label);
    void UpdateLabel(TElement& label, const std::string& text);
    void AddConnectionPoint(TElement& element, const TCADPoint& point);
    void UpdateConnectionPoint(TElement& element, int index, const TCADPoint& point);
    void MoveElementToLayer(TElement& element, int layer);
    // Selects every element, or all text of the in-place text editor.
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

    // ---- the templet buffer and element lists from the host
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
    // Moves the element (members too) so that its extent's centre lies on
    // the snapped point and adds it as one undo step "元件", selected alone.
    // While editing is disabled the element is freed and none is returned.
    TElement* PlaceElement(std::unique_ptr<TElement> element, const TCADPoint& point, bool withChildren);
    // The linked trees of an Elements record, of this view's document. Damage
    // raises its read error and keeps nothing.
    std::vector<std::unique_ptr<TElement>> ReadElements(std::span<const std::uint8_t> record);
    // Moves the trees so that the centre of their joint extent lies on point
    // (no snapping) and adds them as one undo step, selected.
    void LoadElements(std::vector<std::unique_ptr<TElement>> trees, const TCADPoint& point);
    // Shows a connection mark wherever a connection point of the elements,
    // moved by offset, meets a free one of the drawing (for dragged
    // elements, not one of the selection's).
    void MarkConnectionPoints(const std::vector<TElement*>& elements, const TCADPoint& offset);
    // A free connection point within aperture pixels of point.
    bool CaptureConnectionPoint(const TCADPoint& point, int aperture, TCapturedElement& record);
    // A connector's vertex or segment within aperture pixels of point.
    bool CaptureConnector(const TCADPoint& point, int aperture, TCapturedElement& record);

    // ---- arranging; each one undo step, repainting once
    void AlignElement(TxAlignElement mode);
    void SameSize(TxSameSizeType mode);
    void SpaceElement(TxSpaceElementType mode);
    void Rotate(double degrees);
    // Both switches on flip up-down only.
    void Mirror(int mirrorX, int mirrorY);
    void Inching(const TCADPoint& offset);
    void Combination();
    // With LockElementGroup on, symbols break up only for a non-zero index.
    void UnCombination(int index);
    void BringElementsToFront(const std::vector<TElement*>& elements, bool top);
    void BringElementToFront(TElement& element, bool top);
    void SendElementsToBack(const std::vector<TElement*>& elements, bool bottom);
    void SendElementToBack(TElement& element, bool bottom);

    // ---- creation and the connection check
    // Moves one end of the connector onto connection point index of target
    // and attaches it there. False, and nothing changed, for an index the
    // target does not have or a connector without a path.
    bool ConnectTo(TConnectorElement& connector, TElement& target, int index, bool begin);
    // The new element, or none while editing is disabled.
    TConnectorElement* DrawConnector(const TCADPoint& begin, const TCADPoint& end);
    TConnectorSocketElement* DrawConnectorSocket(const TCADPoint& point);
    // None when the drawing is empty.
    TGridElement* DrawElementListGrid(const TCADPoint& point);
    // Embeds a file the user picks; none when the user cancels.
    TOLEElement* DrawOleElement(const TCADPoint& point);
    // The names of title properties of symbols, connectors and sockets, each
    // once in the order first met (compared without case). Refilled by every call.
    const std::vector<std::string>& AllTitles();
    // No connector ends on that connection point of the element.
    bool IsFreeConnection(const TElement& element, int index) const;
    // Takes away the marks of the last check; with show, marks every free
    // connection point and answers how many.
    int ValidateConnections(bool show);
    bool GetElementListGridVisible() const { return elementListGridVisible_; }
    void SetElementListGridVisible(bool visible);
    int GetElementListGridCount() const;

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
    void ClearFreeConnectionMarks();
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

    // ---- snapping and pictures
    // The point moves to what snapping catches, when anything does.
    void SnapPoint(double& x, double& y);
    // Corrects the offset of the elements being moved; false when nothing snaps.
    bool SnapElements(const std::vector<TElement*>& elements, TCADPoint& offset);
    // Resizes the one selected picture; false, and nothing changed, when no
    // one picture is selected or a size or stored scale is 0 or not finite.
    bool ChangePicWH(double width, double height, bool apply);
    // False, and the values untouched, unless one picture is selected.
    bool GetPicHWScale(double& scaleX, double& scaleY) const;

    // ---- IEditContext
    TCADViewData& Document() override { return document_; }
    TTransformedElements& TransformedElements() override { return history_.TransformedElements(); }
    TRemovedElements& RemovedElements() override { return removed_; }
    TSelectedObjects& Selection() override { return selection_; }
    void BeginViewUpdate() override;
    void EndViewUpdate() override;
    void RefreshView() override;
    void ElementAdded(TElement& element) override;
    bool SnapPoint(TCADPoint& point) override;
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

private:
    // Pushes the command and executes it, or hands it to execute (with
    // updates held when hold is set); a command that fails is taken out of
    // the history again.
    TCommand& Run(std::unique_ptr<TCommand> command, bool hold,
                  const std::function<void(TCommand&)>& execute = nullptr);
    // The same for a group; an empty group is dropped and none is returned.
    TCommand* RunGroup(std::unique_ptr<TCommandGroup> group);
    TElement* Add(std::unique_ptr<TCommand> command, TElement& element);
    // The selected elements with a geometry, in selection order.
    std::vector<TElement*> Selected() const;
    void PlanDelete(TCommandGroup& group, TElement& element, std::unordered_set<const TElement*>& deleted);
    void Order(const std::vector<TElement*>& elements, bool forward, bool toEnd, bool grouped);
    TMarkPoint* FindMark(TMarkHandle mark) const;
    // An empty embedded object 4 mm square around point, drawn without outline.
    std::unique_ptr<TOLEElement> NewOleElement(const TCADPoint& point);
    std::vector<std::unique_ptr<TElement>> ClipboardElements(const TCADPoint& centre, TCADPoint& shift);
    void DrawHeld(TElement& element, std::uint8_t mode);
    void DrawGrips();
    void UpdateCaptureSteps();

    void BindDropTarget();
    // Sockets placed on a listed owner move with it, not twice.
    static void MoveTrees(const std::vector<TElement*>& trees, const TCADPoint& offset);
    static std::vector<TElement*> Pointers(const std::vector<std::unique_ptr<TElement>>& elements);
    // The centre of the elements' joint extent.
    static TCADPoint JointCentre(const std::vector<TElement*>& elements);
    // Snapping that leaves out what moves.
    bool SnapElementsExcept(const std::vector<TElement*>& elements, TCADPoint& offset,
                            const std::vector<TElement*>& moving);
    static bool IsTwoPort(const TElement& element);
    bool MarkConnectorEnds(const TElement& symbol, const TCADPoint& total);
    void DropElementList(std::span<const std::uint8_t> record, const TCADPoint& point);
    void RemoveDragMarks();
    // Erases what the holder shows, moves it by offset and draws it again.
    void MoveTempElement(TEditTempElement& holder, const TCADPoint& offset);
    void EndDragPreview() noexcept;

    TCADView& view_;
    TCADViewData& document_;
    TOleServices oleServices_;
    TViewSelectionPainter selectionPainter_;
    TSelectedObjects selection_;
    std::vector<std::unique_ptr<TElement>> scratch_;
    std::vector<std::unique_ptr<TEditTempElement>> tempElements_;
    std::vector<std::unique_ptr<TMarkPoint>> marks_;
    std::vector<TMarkHandle> freeConnectionMarks_;
    TMarkHandle nextMark_ = 1;
    std::unique_ptr<TElement> gripTemplate_;
    bool showTempElements_ = true;
    TComplexStyle editStyle_;
    // Declared after what its commands refer to, so that it goes first.
    TRemovedElements removed_;
    TCommandList history_;
    bool snapGrid_ = true;
    bool autoConnector_ = false;
    std::vector<std::string> titles_;
    bool printPreview_ = false;
    bool enabledEdit_ = true;
    std::unique_ptr<TElement> connectionMarkTemplate_;
    std::unique_ptr<TElement> pointMarkTemplate_;
    std::unique_ptr<TElement> snapMarkTemplate_;
    TViewPortCaptureView captureView_;
    std::unique_ptr<TSnapService> snap_;
    bool elementListGridVisible_ = false;
    bool lockElementGroup_ = true;
    TCADCaptureService capture_;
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
