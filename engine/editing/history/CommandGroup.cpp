#include "editing/history/CommandGroup.h"

#include "editing/history/ElementSnapshot.h"
#include "model/connectors/ConnectorFollow.h"
#include "model/document/CADViewData.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>

namespace zor {

TCommandGroup::TCommandGroup(TTransformedElements& transformed, std::string caption)
    : transformed_(transformed), caption_(std::move(caption)) {}

TCommandGroup::TCommandGroup(IEditContext& context, std::string caption)
    : context_(&context), transformed_(context.TransformedElements()), caption_(std::move(caption)) {}

TCommandGroup::~TCommandGroup() {
    for (auto& command : commands_)
        command.reset();
}

void TCommandGroup::Add(std::unique_ptr<TCommand> command) {
    if (!command)
        throw std::invalid_argument("TCommandGroup::Add: no command");
    commands_.push_back(std::move(command));
}

TMovedElementIDs TCommandGroup::CollectTransformedIDs() const {
    TMovedElementIDs ids;
    for (const auto& command : commands_) {
        const auto id = command->TransformedElementID();
        if (id && std::find(ids.begin(), ids.end(), *id) == ids.end())
            ids.push_back(*id);
    }
    return ids;
}

template <class Run>
void TCommandGroup::RunChildren(Run run, bool realign) {
    std::optional<TEditHold> hold;
    if (context_)
        hold.emplace(*context_);
    const TTransformedElementsScope scope(transformed_, CollectTransformedIDs());
    run();
    // A connector between two moved elements was shifted with its begin: after
    // a turn, mirror or scale its ends go back onto their points. Undo needs
    // none of this: each command gives back exactly the shapes it changed.
    if (realign && context_ && !transformed_.Current()->empty()) {
        TCADViewData& document = context_->Document();
        RealignConnectorEnds(document.GetElements(), *transformed_.Current());
        for (const std::int32_t id : *transformed_.Current())
            if (TElement* moved = document.FindElement(id))
                ConnectorsChanged(*moved);
    }
}

void TCommandGroup::Execute() {
    RunChildren(
        [this] {
            std::size_t done = 0;
            try {
                for (; done < commands_.size(); ++done)
                    commands_[done]->Execute();
            } catch (...) {
                // The children done so far are taken back, so that a failed
                // group leaves the drawing as it found it; the first error is
                // the one that counts.
                while (done-- > 0) {
                    try {
                        commands_[done]->Undo();
                    } catch (...) {
                    }
                }
                throw;
            }
        },
        true);
}

bool TCommandGroup::ChangedNothing() const {
    return std::all_of(commands_.begin(), commands_.end(), [](const auto& command) { return command->ChangedNothing(); });
}

void TCommandGroup::Undo() {
    RunChildren(
        [this] {
            for (auto it = commands_.rbegin(); it != commands_.rend(); ++it)
                (*it)->Undo();
        },
        false);
}

} // namespace zor
