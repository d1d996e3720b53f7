#pragma once

#include "editing/history/CommandGroup.h"
#include "editing/history/EditContext.h"

#include "editing/history/UndoCaptions.h"
#include "model/document/CADViewData.h"

#include <string>

namespace zor {

// Takes an element out of the drawing, its members first (each by a command
// of its own), into the removed elements. Undo puts each back where it was in
// the drawing order, in its layer's order and among its group's members or
// its owner's labels, and selects the element alone.
class TDelElementCommand : public TCommand {
public:
    TDelElementCommand(IEditContext& context, TElement& element);

    std::string GetCaption() const override { return UndoCaption(TUndoCaption::Delete); }
    void Execute() override;
    void Undo() override;

    TElement& Element() const { return element_; }

private:
    IEditContext& context_;
    TElement& element_;
    TCommandGroup members_;
    // Where the element was when Execute took it; none when it was not in the drawing.
    std::optional<TElementPlace> place_;
};

} // namespace zor
