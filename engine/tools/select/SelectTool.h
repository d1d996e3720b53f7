#pragma once

#include "editing/capture/CADCaptureService.h"
#include "model/elements/GeometryTransform.h"
#include "tools/CADTool.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zor {

class TCommand;
class TCommandGroup;
class TConnectorElement;
class TConnectorSocketElement;
class TElement;
struct TEditTempElement;

// The tool that is current most of the time: it picks elements by click and
// band, drags the selection, resizes it by its grips, nudges it with the
// arrow keys, edits texts in place and walks the parts list's rows. Moves
// take connectors along: sockets slide or merge, a two-port symbol dropped on
// a connector splits it, ports that meet get connectors, and connector
// vertices, ends, segments and connection points are edited here too.
//
// Every change is one undo step. A host may switch tools from inside any
// notice a command fires, so after running a command the tool reads its own
// state again before it touches it.
class TSelectTool : public TCADTool {
public:
    // The gesture in progress.
    enum TState : std::uint8_t {
        stIdle = 0,
        stPressed = 1,
        stBand = 2,
        stDragging = 3,
        stResizing = 4,
        stVertex = 6,
        stSegment = 7,
        stInGroup = 9,
        stConnectionPoint = 10,
    };

    TSelectTool();
    ~TSelectTool() override;

    std::string GetToolName() const override { return "TSelectTool"; }
    void KeyDown(TCADView* sender, std::uint16_t& key, TShiftState shift) override;
    void MouseDblClick(TPointerEvent& event) override;
    void MouseDown(TPointerEvent& event) override;
    void MouseMove(TPointerEvent& event) override;
    void MouseUp(TPointerEvent& event) override;
    void ElementsDropped(TEditService& sender, TCADView& view, int x, int y) override;
    void Activate(TEditService& editService) override;
    void Deactivate() override;

    // 1: connection points can be picked and moved; anything else: not.
    void SetConnectionPointEditing(std::int32_t value) { connectionPointEditing_ = value; }
    std::int32_t GetConnectionPointEditing() const { return connectionPointEditing_; }
    std::uint8_t GetState() const { return state_; }

    // The move of elements by offset with their sockets, a socket merge and a
    // connector split; none when it would change nothing.
    std::unique_ptr<TCommandGroup> MoveGroup(const std::vector<TElement*>& elements, const TCADPoint& offset);
    // Connectors between the free ports of the elements (moved by offset) and
    // free ports of other elements they then meet; none when none meet.
    std::unique_ptr<TCommandGroup> AutoConnectors(const std::vector<TElement*>& elements, const TCADPoint& offset);

private:
    // ---- hit tests (SelectTool.cpp)
    bool PointHit(const TCADPoint& point, int aperture, bool collectAll);
    bool BandCapture(const TCADPoint& from, const TCADPoint& to);
    bool GripTest(const TCADPoint& point);
    bool ConnectionPointTest(const TCADPoint& point, TCapturedElement& record);
    // A connector under the point; skip is taken only when no other one is there.
    bool ConnectorTest(const TCADPoint& point, int aperture, TCapturedElement& record, const TElement* skip = nullptr);
    void MakeBand(const TCADPoint& from, const TCADPoint& to);

    // ---- running changes (SelectTool.cpp)
    // Executes the command with the view's and the selection's updates held
    // and pushes it; one that fails, or changed nothing, makes no undo step.
    void Run(std::unique_ptr<TCommand> command);
    TCADView& View() const;
    void RemoveHover();
    void ShowHover(const TCADPoint& point);
    void SetCursor(int number);
    void FreeClones();

    // ---- gestures on plain elements (SelectToolMouse.cpp)
    bool PressConnectionPoint(const TCADPoint& point);
    void PressGrip();
    void PressElement(TShiftState shift);
    void PrepareClones();
    void Hover(const TCADPoint& point);
    TCADPoint SnappedOffset(const TCADPoint& point) const;
    bool ScaleFactors(const TCADPoint& offset, TShiftState shift, double& sx, double& sy) const;
    void ShowPreview(const TCADPoint& offset, TShiftState shift);
    // Picks the elements hit (toggled with Ctrl, added with Shift) when pick
    // is set, then refreshes the selection.
    void FinishClick(TShiftState shift, bool pick);
    void FindInnerText();
    void Resize(const TCADPoint& offset, TShiftState shift);
    void StartDrag(const TCADPoint& point);

    // ---- texts and the parts list (SelectToolText.cpp)
    void CommitTextEdit();
    void OpenTextEditor(TElement& target);
    bool SelectGridRow(TElement* target);
    // Every grid back to no row; the rows they had, to compare afterwards.
    std::vector<std::pair<TElement*, std::int32_t>> ResetGridRows();
    void HoverGridRow(TElement& grid, const TCADPoint& point);
    void RelayoutChangedGrids(const std::vector<std::pair<TElement*, std::int32_t>>& before);

    // ---- moves with connectors (SelectToolMoves.cpp)
    void SocketMerge(TConnectorSocketElement& socket, const TCADPoint& centre, TCommandGroup& group);
    void ConnectorSplit(TElement& element, const TCADPoint& centre, TCommandGroup& group);
    bool DraggedTemplet() const;

    // ---- vertices, segments and connection points (SelectToolConnectors.cpp)
    bool EndMayMove(const TConnectorElement& connector, int index) const;
    bool IsEndVertex(const TConnectorElement& connector, int index) const;
    bool FindEndTarget(const TCADPoint& point, const TConnectorElement& dragged);
    TCADPoint ShiftCorrected(const TCADPoint& offset) const;
    void PreviewVertex(const TCADPoint& offset, TShiftState shift, const TCADPoint& point);
    void PreviewSegment(const TCADPoint& offset, TShiftState shift);
    void PreviewConnectionPoint(const TCADPoint& point);
    void ReleaseVertex(const TCADPoint& offset, const TCADPoint& point, TShiftState shift);
    void ReleaseSegment(const TCADPoint& offset, TShiftState shift);
    void ReleaseConnectionPoint(const TCADPoint& point);

    std::uint8_t state_ = stIdle;
    TCADCaptureService capture_;
    std::vector<TElement*> hitElements_;
    TCapturedElement hitCapture_;
    TCapturedElement gripCapture_;
    TCapturedElement targetCapture_;
    std::vector<std::unique_ptr<TElement>> clones_;
    std::vector<TEditTempElement*> cloneHolders_;
    TGeometryTransform transform_;
    std::unique_ptr<TElement> bandElement_;
    TEditTempElement* bandHolder_ = nullptr;
    TCADPoint startPoint_{};
    TCADPoint lastPoint_{};
    TCADPoint gripPoint_{};
    TCADPoint anchorPoint_{};
    TCADPoint referencePoint_{};
    TMarkHandle hoverMark_ = kNoMark;
    TElement* pointOwner_ = nullptr;
    std::int32_t pointIndex_ = -1;
    std::int32_t connectionPointEditing_ = 1;
    bool everActivated_ = false;
};

} // namespace zor
