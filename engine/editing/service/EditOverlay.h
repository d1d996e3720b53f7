#pragma once

#include "editing/service/EditTempElement.h"
#include "editing/service/MarkPoint.h"
#include "model/math/CADTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zor {

class TCADView;
class TEditSession;
class TElement;

// What the edit service draws over the view's window and not into the
// drawing: marks at world points, rubber-band previews, scratch elements and
// the selection's grips, drawn again after every paint of the window.
class TEditOverlay {
public:
    // Both must outlive the overlay.
    TEditOverlay(TCADView& view, TEditSession& session);
    ~TEditOverlay();
    TEditOverlay(const TEditOverlay&) = delete;
    TEditOverlay& operator=(const TEditOverlay&) = delete;

    bool GetPrintPreview() const { return printPreview_; }
    void SetPrintPreview(bool value) { printPreview_ = value; }
    bool GetShowTempElements() const { return showTempElements_; }
    void SetShowTempElements(bool value) { showTempElements_ = value; }

    // Takes away every mark and frees the scratch elements and the copies
    // the previews show (the holders stay with the tools that own them).
    void ReleaseDrawing();

    // ---- marks: handles stay unique for the life of the overlay
    TMarkHandle AddMark(const TElement& templ, const TCADPoint& position);
    // Nothing for a handle of no mark.
    void RemoveMark(TMarkHandle mark);
    bool HasMark(TMarkHandle mark) const { return FindMark(mark) != nullptr; }
    int MarkCount() const { return static_cast<int>(marks_.size()); }
    void EraseMarks();
    // Erases and frees every mark, also those the connection check made.
    void ClearMarks();
    // The mark's copy placed in window pixels; none for a handle of no mark.
    TElement* GetMarkElement(TMarkHandle mark);
    const TElement& GripTemplate() const { return *gripTemplate_; }
    const TElement& ConnectionMarkTemplate() const { return *connectionMarkTemplate_; }
    const TElement& PointMarkTemplate() const { return *pointMarkTemplate_; }
    const TElement& SnapMarkTemplate() const { return *snapMarkTemplate_; }
    // A free connection point the connection check found.
    void MarkFreeConnection(const TCADPoint& point);
    // Takes away the marks of the last connection check.
    void ClearFreeConnectionMarks();
    int FreeConnectionMarkCount() const { return static_cast<int>(freeConnectionMarks_.size()); }

    // ---- previews and scratch elements
    TEditTempElement& NewTempElement();
    // Nothing for a holder that is not the overlay's.
    void RemoveTempElement(TEditTempElement& holder);
    // Erases what the holder showed, then draws the element (none: nothing)
    // in exclusive-or mode and keeps a copy of it.
    void UpdateTempElement(const TElement* element, TEditTempElement& holder);
    // Erases what the holder shows, moves it by offset and draws it again.
    void MoveTempElement(TEditTempElement& holder, const TCADPoint& offset);
    void AddScratchElement(std::unique_ptr<TElement> element);
    // False and none beyond the count.
    bool GetScratchElement(int index, TElement*& element) const;
    int ScratchElementCount() const { return static_cast<int>(scratch_.size()); }
    void ClearTempElements();
    void EraseTempElements();
    // After every window paint: scratch elements, previews, the selection's
    // marks, grips and marks; nothing while PrintPreview is on.
    void PaintMarks();

private:
    TMarkPoint* FindMark(TMarkHandle mark) const;
    void DrawHeld(TElement& element, std::uint8_t mode);
    void DrawGrips();

    TCADView& view_;
    TEditSession& session_;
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
};

} // namespace zor
