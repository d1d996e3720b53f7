#pragma once

#include "editing/commands/AddElementCommand.h"
#include "editing/history/Command.h"
#include "editing/history/EditContext.h"

#include "editing/history/UndoCaptions.h"
#include "model/document/CADViewData.h"

#include <memory>
#include <string>
#include <vector>

namespace zor {

// Groups elements under a new group element on the first layer. The members
// keep their place in the drawing order; a connector joins only when both its
// ends are among the elements.
class TCombinationElementCommand : public TCommand {
public:
    TCombinationElementCommand(IEditContext& context, const std::vector<TElement*>& elements);

    std::string GetCaption() const override { return UndoCaption(TUndoCaption::Combine); }
    void Execute() override;
    void Undo() override;

    TElement& Group() const { return add_->Element(); }
    const std::vector<TElement*>& Members() const { return members_; }

private:
    struct TJoined {
        TElement* member;
        TElementPlace before;
    };

    IEditContext& context_;
    std::unique_ptr<TAddElementCommand> add_;
    std::vector<TElement*> members_;
    std::vector<TJoined> joined_;
};

} // namespace zor
