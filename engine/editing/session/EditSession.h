#pragma once

#include "editing/capture/CADCaptureService.h"
#include "editing/capture/ViewPortCaptureView.h"
#include "editing/history/CommandList.h"
#include "editing/history/EditContext.h"
#include "editing/history/RemovedElements.h"
#include "editing/selection/SelectedObjects.h"
#include "editing/selection/SelectionPainter.h"
#include "editing/session/ArrangeModes.h"
#include "editing/snap/SnapService.h"
#include "model/styles/ComplexStyle.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

namespace zor {

class TCADViewPort;
class TCommand;
class TCommandGroup;
class TConnectorElement;
class TConnectorSocketElement;
class TGridElement;

// The editing of one drawing, without a window: it owns the selection, the
// undo history, the elements taken out of the drawing, hit capture and
// snapping, and makes every change to the drawing as an undoable command.
// While EnabledEdit is off, every operation that would change the drawing
// does nothing. What a window adds (repaints, marks, the text editor) comes
// through the protected hooks, which do nothing here.
//
// Every command is pushed, then executed; one that fails while it executes
// is taken out of the history again and the error reaches the caller. A group
// takes back what its done children changed before the error leaves it.
class TEditSession : public IEditContext {
public:
    // The document and the port must outlive the session; the painter shows
    // the selection's frames (none: they are not shown).
    TEditSession(TCADViewData& document, const TCADViewPort& viewPort, std::unique_ptr<ISelectionPainter> painter);
    ~TEditSession() override;
    TEditSession(const TEditSession&) = delete;
    TEditSession& operator=(const TEditSession&) = delete;

    TCommandList& History() { return history_; }
    // Between the outermost BeginJoin and its EndJoin, the steps made after
    // a group made there join that group while it is the last step done: a
    // host's follow-up edits of what one call made undo with it.
    void BeginJoin();
    void EndJoin();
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

    // Before the drawing is replaced: empties the selection, the undo history
    // and the removed elements, so nothing is left to reach freed elements.
    void ReleaseDrawing();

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
    // Executes a command that may find nothing to change, with updates held
    // for the trial and the step alike, and pushes it as done; one that
    // changed nothing is taken back and makes no undo step, and the steps to
    // redo stay.
    void RunUnlessUnchanged(std::unique_ptr<TCommand> command);
    // Deletes the selection with every connector attached to it or to its
    // members, or the selected connection point.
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
    // Selects every element.
    void SelectAll();

    // ---- placing elements that come from outside
    // Moves the element (members too) so that its extent's centre lies on
    // the snapped point and adds it as one undo step "元件", selected alone.
    // While editing is disabled the element is freed and none is returned.
    TElement* PlaceElement(std::unique_ptr<TElement> element, const TCADPoint& point, bool withChildren);
    // The linked trees of an Elements record, of this session's document.
    // Damage raises its read error and keeps nothing.
    std::vector<std::unique_ptr<TElement>> ReadElements(std::span<const std::uint8_t> record);
    // Moves the trees so that the centre of their joint extent lies on point
    // (no snapping) and adds them as one undo step, selected.
    void LoadElements(std::vector<std::unique_ptr<TElement>> trees, const TCADPoint& point);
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
    bool SnapPoint(TCADPoint& point) override;
    void ClearMarks() override {}

protected:
    // ---- what a window adds
    // Repaints the window, the drawing too when all.
    virtual void RefreshWindow(bool /*all*/) {}
    // Tells the capture view the window's ruler and grid steps before a snap.
    virtual void UpdateCaptureSteps() {}
    // Shows a free connection point the check found.
    virtual void MarkFreeConnection(const TCADPoint& /*point*/) {}
    // Takes away the marks of the last connection check.
    virtual void ClearFreeConnectionMarks() {}

    TViewPortCaptureView& CaptureViewPort() { return captureView_; }

    // Pushes the command and executes it, or hands it to execute (with
    // updates held when hold is set); a command that fails is taken out of
    // the history again.
    TCommand& Run(std::unique_ptr<TCommand> command, bool hold,
                  const std::function<void(TCommand&)>& execute = nullptr);
    // The same for a group; an empty group is dropped and none is returned.
    TCommand* RunGroup(std::unique_ptr<TCommandGroup> group);
    // The selected elements with a geometry, in selection order.
    std::vector<TElement*> Selected() const;
    // Snapping that leaves out what moves.
    bool SnapElementsExcept(const std::vector<TElement*>& elements, TCADPoint& offset,
                            const std::vector<TElement*>& moving, const TCADRect* extent = nullptr);

    // Sockets placed on a listed owner move with it, not twice.
    static void MoveTrees(const std::vector<TElement*>& trees, const TCADPoint& offset);
    static std::vector<TElement*> Pointers(const std::vector<std::unique_ptr<TElement>>& elements);
    // The centre of the elements' joint extent.
    static TCADPoint JointCentre(const std::vector<TElement*>& elements);

private:
    // The window's parts move what they show as the session moves elements.
    friend class TEditOverlay;
    friend class TElementDragDrop;

    TElement* Add(std::unique_ptr<TCommand> command, TElement& element);
    // The group a step run now joins; none outside a join or once another step came.
    TCommandGroup* JoinedGroup();
    void PlanDelete(TCommandGroup& group, TElement& element, std::unordered_set<const TElement*>& deleted);
    void Order(const std::vector<TElement*>& elements, bool forward, bool toEnd, bool grouped);

    TCADViewData& document_;
    std::unique_ptr<ISelectionPainter> painter_;
    TSelectedObjects selection_;
    TComplexStyle editStyle_;
    // Declared after what its commands refer to, so that it goes first.
    TRemovedElements removed_;
    TCommandList history_;
    int joins_ = 0;
    // The group later steps join, until the joining ends.
    TCommandGroup* joinGroup_ = nullptr;
    bool snapGrid_ = true;
    bool autoConnector_ = false;
    std::vector<std::string> titles_;
    bool enabledEdit_ = true;
    TViewPortCaptureView captureView_;
    std::unique_ptr<TSnapService> snap_;
    bool elementListGridVisible_ = false;
    bool lockElementGroup_ = true;
    TCADCaptureService capture_;
};

} // namespace zor
