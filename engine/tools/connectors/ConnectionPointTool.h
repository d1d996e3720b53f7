#pragma once

#include "editing/capture/CapturedElement.h"
#include "tools/CADTool.h"
#include "tools/connectors/ConnectionCapture.h"

#include <vector>

namespace zor {

class TElement;

// Adds, picks and moves the connection points of elements. A left click
// beside the selected element adds a point on its outline nearest the click;
// a click on a free point picks it (a red cross marks it); a drag of a free
// point moves it as one undo step; a right click selects the element hit.
// The press and moves are not snapped by the base.
class TConnectionPointTool : public TCADTool {
public:
    std::string GetToolName() const override { return "TConnectionPointTool"; }
    void MouseDown(TPointerEvent& event) override;
    void MouseMove(TPointerEvent& event) override;
    void MouseUp(TPointerEvent& event) override;
    void Activate(TEditService& editService) override;
    void Deactivate() override;

    // The point picked or added last; -1 for none.
    int GetPointIndex() const { return pointIndex_; }
    TMarkHandle GetSelectedMark() const { return selectedMark_; }
    TMarkHandle GetHoverMark() const { return hoverMark_; }

private:
    void MovePressedPoint(const TCADPoint& release);
    void AddPoint(double worldX, double worldY);
    void PickPoint();
    // Moves the point onto the element's outline, a vertex or its centre when
    // one lies within reach.
    bool SnapOnto(TElement& element, TCADPoint& point);
    void RemoveMark(TMarkHandle& mark);

    TConnectionCapture capture_;
    bool addMode_ = false;
    bool pointPressed_ = false;
    TCADPoint pressPoint_{};
    // The free point found by the last test, at a press or a move.
    TCapturedElement pointCapture_;
    // The free point under the press: what a drag moves, whatever the
    // pointer passes over on the way.
    TCapturedElement pressed_;
    int pointIndex_ = -1;
    TMarkHandle selectedMark_ = kNoMark;
    std::vector<TElement*> hitElements_;
    TMarkHandle hoverMark_ = kNoMark;
};

} // namespace zor
