#pragma once

#include "editing/history/Command.h"
#include "editing/history/EditContext.h"
#include "editing/history/UndoCaptions.h"

#include <string>
#include <utility>
#include <vector>

namespace zor {

class TElement;
class TElements;

// Moves an element to another place in its layer's list, its drawing order
// there. A group's members on that list go along, just before it and in
// their own order: a member listed above its group is painted there, so a
// group sent back alone would leave its strokes in front. The places are the
// ones the element and its members have when Execute runs, so several moves
// of one layer's elements in a group each move their own element.
class TMoveElementPositionCommand : public TCommand {
public:
    // newIndex counts among the list's other elements (for an element
    // without listed members, its index afterwards); oldIndex is where the
    // caller saw the element.
    TMoveElementPositionCommand(IEditContext& context, TElement& element, int oldIndex, int newIndex);

    std::string GetCaption() const override { return UndoCaption(TUndoCaption::MovePosition); }
    void Execute() override;
    void Undo() override;

    // The element and its members on list, in list order; empty when the
    // element is not listed.
    static std::vector<TElement*> Block(const TElements& list, TElement& element);

private:
    IEditContext& context_;
    TElement& element_;
    int newIndex_;
    // Each moved element and the place it left, in the list's order.
    std::vector<std::pair<TElement*, int>> left_;
};

} // namespace zor
