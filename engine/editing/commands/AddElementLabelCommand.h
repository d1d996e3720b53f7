#pragma once

#include "editing/history/Command.h"
#include "editing/history/EditContext.h"
#include "editing/history/UndoCaptions.h"

#include <memory>
#include <string>

namespace zor {

class TElement;

// Gives an element a new label, last in its label list.
class TAddElementLabelCommand : public TCommand {
public:
    // The new label takes the drawing's next ID and waits among the removed
    // elements until Execute.
    TAddElementLabelCommand(IEditContext& context, TElement& owner, std::unique_ptr<TElement> label);

    std::string GetCaption() const override { return UndoCaption(TUndoCaption::AddLabel); }
    void Execute() override;
    void Undo() override;

    TElement& Label() const { return label_; }

private:
    IEditContext& context_;
    TElement& owner_;
    TElement& label_;
};

} // namespace zor
