/*
 * Bundles commands so that they run as one step. Execute runs them in the order they were added,
 * and Undo runs them in reverse. Both run inside a scope over the transformed elements, keyed by
 * the IDs the commands report.
 */
#include "editing/CommandGroup.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace zor {

TCommandGroup::TCommandGroup(TTransformedElements& transformed, std::string caption)
    : transformed_(transformed), caption_(std::move(caption)) {}

TCommandGroup::~TCommandGroup() {
    // Destroys the commands in the order they were added before the vector itself goes.
    for (auto& command : commands_)
        command.reset();
}

void TCommandGroup::Add(std::unique_ptr<TCommand> command) {
    // A null command is rejected at once, so Execute and Undo never meet one.
    if (!command)
        throw std::invalid_argument("TCommandGroup::Add: no command");
    commands_.push_back(std::move(command));
}

TMovedElementIDs TCommandGroup::CollectTransformedIDs() const {
    TMovedElementIDs ids;
    for (const auto& command : commands_) {
        const auto id = command->TransformedElementID();
        // Commands without an ID add nothing. An ID reported by several commands is listed once.
        if (id && std::find(ids.begin(), ids.end(), *id) == ids.end())
            ids.push_back(*id);
    }
    return ids;
}

void TCommandGroup::Execute() {
    const TTransformedElementsScope scope(transformed_, CollectTransformedIDs());
    for (auto& command : commands_)
        command->Execute();
}

void TCommandGroup::Undo() {
    const TTransformedElementsScope scope(transformed_, CollectTransformedIDs());
    // Reverse order undoes later commands first, since they may depend on what earlier ones did.
    for (auto it = commands_.rbegin(); it != commands_.rend(); ++it)
        (*it)->Undo();
}

} // namespace zor
