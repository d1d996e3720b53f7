#pragma once

#include "editing/commands/DelElementCommand.h"
#include "editing/history/Command.h"
#include "editing/history/CommandGroup.h"
#include "editing/history/EditContext.h"
#include "editing/history/ElementSnapshot.h"

#include "editing/history/UndoCaptions.h"
#include "model/document/CADViewData.h"

#include <memory>
#include <string>
#include <vector>

namespace zor {

// Breaks a group up: its members stay where they are in the drawing order
// and on their layer, become elements of their own and are selected; the group
// goes to the removed elements, and the connectors joined to it let go of it.
class TUnCombinationElementCommand : public TCommand {
public:
    TUnCombinationElementCommand(IEditContext& context, TElement& group);

    std::string GetCaption() const override { return UndoCaption(TUndoCaption::Uncombine); }
    void Execute() override;
    void Undo() override;

private:
    struct TLeft {
        TElement* member;
        TElementPlace before;
    };

    IEditContext& context_;
    TElement& group_;
    std::vector<TElement*> members_;
    std::vector<TLeft> left_;
    std::unique_ptr<TCommandGroup> detach_;
    // The paths of the connectors let go of, which Undo puts back as they
    // were: joining again would route them onto the group's points.
    std::unique_ptr<TShapesSnapshot> paths_;
    std::unique_ptr<TDelElementCommand> delete_;
};

} // namespace zor
