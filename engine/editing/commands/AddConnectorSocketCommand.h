#pragma once

#include "editing/commands/AddElementCommand.h"
#include "editing/commands/DelElementCommand.h"
#include "editing/commands/UpdateConnecotrSocketRelationCommand.h"
#include "editing/commands/UpdateConnectorRelationCommand.h"
#include "editing/history/Command.h"
#include "editing/history/EditContext.h"
#include "editing/history/UndoCaptions.h"

#include "model/math/CADTypes.h"

#include <memory>
#include <string>
#include <vector>

namespace zor {

class TConnectorElement;
class TConnectorSocketElement;
class TElement;

// Ends a connector on another one (or on an element inside a group) at a new
// connector socket. A connector that is not in a group is split there into two
// connectors that both end on the socket and take over its ends; it goes to
// the removed elements. Otherwise the target becomes the socket's owner.
class TAddConnectorSocketCommand : public TCommand {
public:
    // segment: the segment of the target's path the socket lies on (segment k
    // runs from point k - 1 to point k); begin: which end of the attached
    // connector arrives. std::invalid_argument when a split target has no
    // such segment.
    TAddConnectorSocketCommand(IEditContext& context, TElement& target, TConnectorElement& attached, int segment,
                               const TCADPoint& position, bool begin);

    std::string GetCaption() const override { return UndoCaption(TUndoCaption::AddConnectorSocket); }
    void Execute() override;
    void Undo() override;

    bool Splits() const { return split_; }
    TConnectorSocketElement& Socket() const;
    // The two halves of a split target; none without a split.
    TConnectorElement* FirstHalf() const { return first_; }
    TConnectorElement* SecondHalf() const { return second_; }

private:
    IEditContext& context_;
    bool split_;
    // In the order Execute runs them; Undo runs them backwards.
    std::vector<std::unique_ptr<TCommand>> steps_;
    TAddElementCommand* addSocket_ = nullptr;
    TConnectorElement* first_ = nullptr;
    TConnectorElement* second_ = nullptr;
};

} // namespace zor
