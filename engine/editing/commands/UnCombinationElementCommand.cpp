#include "editing/commands/UnCombinationElementCommand.h"

#include "editing/commands/ElementPlace.h"
#include "editing/commands/UpdateConnectorRelationCommand.h"
#include "editing/selection/SelectedObjects.h"
#include "model/connectors/ConnectorElement.h"
#include "model/document/CADViewData.h"

namespace zor {

TUnCombinationElementCommand::TUnCombinationElementCommand(IEditContext& context, TElement& group)
    : context_(context), group_(group), members_(group.GetChildren().Items()) {}

void TUnCombinationElementCommand::Execute() {
    // Many elements come or go: what listens does its follow-up work once.
    const TNoticeHold hold(context_.Document().Notices());
    TCADViewData& document = context_.Document();
    // The group's connection points go with it: a connector left joined to
    // the emptied group would later be routed to where its points now lie.
    detach_ = std::make_unique<TCommandGroup>(context_, GetCaption());
    paths_ = std::make_unique<TShapesSnapshot>();
    for (TElement* entry : std::vector<TElement*>(group_.GetConnectors().Items()))
        if (auto* connector = dynamic_cast<TConnectorElement*>(entry))
            for (const bool begin : {true, false})
                if ((begin ? connector->GetBeginElement() : connector->GetEndElement()) == &group_) {
                    paths_->Add(*connector);
                    detach_->Add(std::make_unique<TUpdateConnectorRelationCommand>(context_, *connector, nullptr, -1, begin));
                }
    detach_->Execute();
    left_.clear();
    for (TElement* member : members_) {
        if (member->GetParent() != &group_ || !document.GetElements().Contains(member))
            continue;
        TElementPlace before = CurrentPlace(document, *member);
        TElementPlace alone = before;
        alone.parent = nullptr;
        alone.memberIndex = -1;
        // Out of the group it lies on the layer listing it.
        alone.ownLayer = nullptr;
        MoveToPlace(document, *member, alone);
        left_.push_back({member, before});
        context_.Selection().Add(member);
    }
    // Made now, when the group has no members left to delete with it.
    delete_ = std::make_unique<TDelElementCommand>(context_, group_);
    delete_->Execute();
    context_.Selection().Refresh();
}

void TUnCombinationElementCommand::Undo() {
    const TNoticeHold hold(context_.Document().Notices());
    if (delete_)
        delete_->Undo();
    TCADViewData& document = context_.Document();
    for (auto it = left_.rbegin(); it != left_.rend(); ++it) {
        MoveToPlace(document, *it->member, it->before);
        context_.Selection().Remove(it->member);
    }
    left_.clear();
    // Joined again once the members are back: the group's points lie where they were.
    if (detach_)
        detach_->Undo();
    if (paths_) {
        paths_->Changing();
        paths_->Restore();
        paths_->Changed();
    }
    context_.Selection().Add(&group_);
    context_.Selection().Refresh();
}

} // namespace zor
