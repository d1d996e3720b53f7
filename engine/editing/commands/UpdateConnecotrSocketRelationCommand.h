/*
 * Declares the command that records a socket's owner when it is made and swaps that owner for a
 * new one, where null means none.
 */
#pragma once

#include "editing/history/Command.h"
#include "editing/history/EditContext.h"
#include "editing/history/UndoCaptions.h"

#include <string>

namespace zor {

class TConnectorSocketElement;
class TElement;

// Gives a connector socket another owner, or none.
class TUpdateConnecotrSocketRelationCommand : public TCommand {
public:
    TUpdateConnecotrSocketRelationCommand(IEditContext& context, TConnectorSocketElement& socket, TElement* owner);

    std::string GetCaption() const override { return UndoCaption(TUndoCaption::Update); }
    void Execute() override;
    void Undo() override;

private:
    TConnectorSocketElement& socket_;
    // The owner at construction, not at Execute; Undo puts it back even if the socket changed
    // owner in between.
    TElement* oldOwner_;
    TElement* newOwner_;
};

} // namespace zor
