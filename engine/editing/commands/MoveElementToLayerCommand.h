#pragma once

#include "editing/history/Command.h"
#include "editing/history/EditContext.h"
#include "editing/history/UndoCaptions.h"

#include <string>

namespace zor {

class TElement;

// Moves an element from its layer to the end of another layer's list; Undo
// puts it back at its place in the old layer's list.
class TMoveElementToLayerCommand : public TCommand {
public:
    // std::invalid_argument when the element is on no layer of the drawing or
    // the drawing has no layer of that index.
    TMoveElementToLayerCommand(IEditContext& context, TElement& element, int newLayer);

    std::string GetCaption() const override { return UndoCaption(TUndoCaption::ChangeLayer); }
    void Execute() override;
    void Undo() override;

private:
    IEditContext& context_;
    TElement& element_;
    int newLayer_;
    int oldLayer_;
    // Place in the old layer's list when Execute took it from there.
    int oldPlace_ = -1;
    // Its place in the drawing's list.
    int oldListed_ = -1;
};

} // namespace zor
