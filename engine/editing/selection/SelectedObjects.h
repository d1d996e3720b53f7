#pragma once

#include "editing/selection/SelectionExtents.h"
#include "model/geometry/SimpleGeometry.h"
#include "model/math/CADTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace zor {

class ISelectionPainter;
class TElement;
class TElementIndex;

// The selection of one view: the selected elements in selection order, the
// grip frame drawn over each, the rectangle bounding them, the connection
// point picked for editing and the element highlighted for in-place editing.
// It refers to elements and never owns one.
//
// The change notice goes out once the selection's own state (frames, bounds,
// the picked connection point) agrees with its elements, so a handler may
// read it and call back in.
class TSelectedObjects {
public:
    using TChangeEvent = std::function<void(TSelectedObjects& sender)>;

    // The painter may be none (nothing is shown); it must outlive the selection.
    explicit TSelectedObjects(ISelectionPainter* painter = nullptr);
    ~TSelectedObjects();
    TSelectedObjects(const TSelectedObjects&) = delete;
    TSelectedObjects& operator=(const TSelectedObjects&) = delete;

    // Fired when the set of selected elements changed; not held by BeginUpdate.
    TChangeEvent OnChange;

    // Appends the element when CanSelect allows and it is not selected yet;
    // answers its index, or -1 when refused.
    int Add(TElement* element);
    // Adds the allowed elements of the list from its last to its first, so they
    // come in reverse order; a label is skipped unless it is alone in the list.
    // One rebuild and one notice.
    void AddElements(const std::vector<TElement*>& elements);
    void Remove(TElement* element);
    // An index outside the selection is ignored.
    void Delete(int index);
    // Empties the selection (a notice only when it held anything) and ends the highlight.
    void Clear();

    int Count() const { return static_cast<int>(items_.size()); }
    TElement* GetItem(int index) const { return items_.at(static_cast<std::size_t>(index)); }
    const std::vector<TElement*>& Items() const { return items_; }
    int IndexOf(const TElement* element) const;
    bool Contains(const TElement* element) const { return IndexOf(element) >= 0; }
    // Members of groups, hidden or uncatchable shapes and symbols, and labels
    // whose owner is selected cannot be selected.
    bool CanSelect(const TElement* element) const;

    // Rebuilds the grip frames and the bounds, repaints and draws the marks;
    // nothing while updates are held.
    void Refresh();
    void UpdateBounds();
    // The grip frame for one element; none while updates are held.
    std::unique_ptr<TElement> CreateMarkElement(const TElement& element) const;
    // Draws the grip frames and the highlight outlines; nothing while held.
    void DrawMarks();
    void BeginUpdate() { ++updateCount_; }
    // The last one refreshes.
    void EndUpdate();
    void DoChange();

    const TCADRect& Bounds() const { return bounds_; }
    // The bounds as a rectangle geometry, for the grips of several elements.
    TRectangleGeometry& BoundsGeometry() { return boundsGeometry_; }
    const std::vector<std::unique_ptr<TElement>>& GripFrames() const { return gripFrames_; }
    TElement& HighlightFrame() { return *highlightFrame_; }

    // The picked connection point of the first selected element; -1 for none,
    // also when the index names no point of that element.
    std::int32_t GetSelectedConnectionPoint() const;
    void SetSelectedConnectionPoint(std::int32_t index) { selectedConnectionPoint_ = index; }
    TElement* GetHighlighted() const { return highlighted_; }
    void SetHighlighted(TElement* element) { highlighted_ = element; }

private:
    // After Items changed: forgets a picked point of another first element,
    // refreshes, then tells.
    void ItemsChanged(const TElement* firstBefore);
    const TElement* First() const { return items_.empty() ? nullptr : items_.front(); }
    void UniteBounds(const TCADRect& extent);

    ISelectionPainter* painter_;
    int updateCount_ = 0;
    std::vector<TElement*> items_;
    std::vector<std::unique_ptr<TElement>> gripFrames_;
    // The element under each grip frame, and the index and change stamp the
    // frames were made at.
    std::vector<const TElement*> frameOwners_;
    const TElementIndex* framesIndex_ = nullptr;
    std::uint64_t framesStamp_ = 0;
    std::unique_ptr<TElement> highlightFrame_;
    // A copy of the highlight frame when the highlight and a lone member's
    // group are outlined together.
    std::unique_ptr<TElement> ownerFrame_;
    TRectangleGeometry boundsGeometry_;
    TSelectionExtents extents_;
    TCADRect bounds_{};
    std::int32_t selectedConnectionPoint_ = -1;
    TElement* highlighted_ = nullptr;
};

} // namespace zor
