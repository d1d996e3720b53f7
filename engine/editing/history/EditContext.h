#pragma once

#include "model/math/CADTypes.h"

namespace zor {

class TCADViewData;
class TElement;
class TRemovedElements;
class TSelectedObjects;
class TTransformedElements;

// What a command reaches of the edit session that made it: the drawing, the
// undo history's transformed-element lists, the selection, the elements taken
// out of the drawing, snapping and the session's notices. Commands change the
// drawing inside a hold of its notices: whoever shows it repaints when the
// hold ends.
class IEditContext {
public:
    virtual ~IEditContext() = default;

    virtual TCADViewData& Document() = 0;
    virtual TTransformedElements& TransformedElements() = 0;
    virtual TRemovedElements& RemovedElements() = 0;
    virtual TSelectedObjects& Selection() = 0;

    // Replaces the point by what snapping catches; false, and the point as it
    // was, when nothing catches it.
    virtual bool SnapPoint(TCADPoint& point) = 0;
    // Takes away the marks shown over the view.
    virtual void ClearMarks() = 0;
};

// Holds the selection's frame rebuilding and the document's follow-up work
// as one edit for its lifetime, so that an edit of many elements repaints
// (through the document's notices) and rebuilds once.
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
