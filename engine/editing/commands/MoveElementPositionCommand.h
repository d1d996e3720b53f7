#pragma once

#include "editing/history/Command.h"
#include "editing/history/EditContext.h"
#include "editing/history/UndoCaptions.h"

#include <string>

namespace zor {

class TElement;

// Moves an element to another place in its layer's list, its drawing order
// there. The place it leaves is the one it has when Execute runs, so several
// moves of one layer's elements in a group each move their own element.
class TMoveElementPositionCommand : public TCommand {
public:
    // oldIndex is where the caller saw the element; the place it really has
    // at Execute is the one Undo returns it to.
    TMoveElementPositionCommand(IEditContext& context, TElement& element, int oldIndex, int newIndex);

    std::string GetCaption() const override { return UndoCaption(TUndoCaption::MovePosition); }
    void Execute() override;
    void Undo() override;

private:
    // Moves the element to index in its layer's list (kept within the list);
    // answers the place it left, -1 when it is on no layer's list.
    int MoveTo(int index);

    IEditContext& context_;
    TElement& element_;
    int newIndex_;
    int left_ = -1;
};

} // namespace zor
