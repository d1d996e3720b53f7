/*
 * Swaps a connector socket's owner element. The old owner is read when the command is made,
 * Execute sets the new one (which may be null), and Undo sets the old one back.
 */
#include "editing/commands/UpdateConnecotrSocketRelationCommand.h"

#include "model/connectors/ConnectorSocketElement.h"

namespace zor {

TUpdateConnecotrSocketRelationCommand::TUpdateConnecotrSocketRelationCommand(IEditContext& /*context*/,
                                                                             TConnectorSocketElement& socket,
                                                                             TElement* owner)
    : socket_(socket), oldOwner_(socket.GetOwnerElement()), newOwner_(owner) {}

void TUpdateConnecotrSocketRelationCommand::Execute() {
    socket_.SetOwnerElement(newOwner_);
}

void TUpdateConnecotrSocketRelationCommand::Undo() {
    socket_.SetOwnerElement(oldOwner_);
}

} // namespace zor
