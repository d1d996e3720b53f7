#pragma once

#include "model/math/CADTypes.h"

namespace zor {

class TCADViewData;
class TElement;
class TRemovedElements;
class TSelectedObjects;
class TTransformedElements;

// What a command reaches of the edit service that made it: the drawing, the
// undo history's transformed-element lists, the selection, the elements taken
// out of the drawing, the view's repaints, snapping and the service's notices.
class IEditContext {
public:
    virtual ~IEditContext() = default;

    virtual TCADViewData& Document() = 0;
    virtual TTransformedElements& TransformedElements() = 0;
    virtual TRemovedElements& RemovedElements() = 0;
    virtual TSelectedObjects& Selection() = 0;

    // While held, repaints wait for the last EndViewUpdate, which repaints once.
    virtual void BeginViewUpdate() = 0;
    virtual void EndViewUpdate() = 0;
    // Repaints the whole drawing.
    virtual void RefreshView() = 0;

    // An element entered the drawing through an add command.
    virtual void ElementAdded(TElement& element) = 0;
    // Replaces the point by what snapping catches; false, and the point as it
    // was, when nothing catches it.
    virtual bool SnapPoint(TCADPoint& point) = 0;
    // Takes away the marks shown over the view.
    virtual void ClearMarks() = 0;
};

// The selection rebuilds its frames, then the view repaints everything.
void RefreshAll(IEditContext& context);

// Holds the view's repaints, the selection's frame rebuilding and the
// document's follow-up work for its lifetime, so that an edit of many
// elements repaints and rebuilds once.
class TEditHold {
public:
    explicit TEditHold(IEditContext& context);
    ~TEditHold();
    TEditHold(const TEditHold&) = delete;
    TEditHold& operator=(const TEditHold&) = delete;

private:
    IEditContext& context_;
};

} // namespace zor
