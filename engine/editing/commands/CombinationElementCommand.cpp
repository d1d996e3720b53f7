/*
 * Puts elements under a new group element. The constructor makes the group through a
 * TAddElementCommand, which keeps it waiting until Execute. It filters the list: nulls and repeats
 * are dropped, and connectors stay only when both ends are listed by ID. Execute places the group
 * without announcing it and moves each eligible member under it, recording where each came from.
 * It then announces the group and selects it in place of its members. Undo moves members back in
 * reverse order, reselects them, then removes the group.
 */
#include "editing/commands/CombinationElementCommand.h"

#include "editing/commands/ElementPlace.h"
#include "editing/selection/SelectedObjects.h"
#include "model/connectors/ConnectorElement.h"
#include "model/document/CADViewData.h"
#include "model/styles/ComplexStyle.h"

#include <algorithm>

namespace zor {

namespace {

// Drawn with a clear pen: a group shows no outline of its own.

bool ListsID(const std::vector<TElement*>& elements, const TElement* element) {
    // The match is by ID rather than pointer, and a missing end gives false, so a connector with a
    // free end never joins.
    return element && std::any_of(elements.begin(), elements.end(),
                                  [element](const TElement* e) { return e && e->GetID() == element->GetID(); });
}

std::unique_ptr<TElement> NewGroup(TCADViewData& document) {
    auto group = std::make_unique<TElement>(&document);
    auto style = std::make_unique<TComplexStyle>();
    style->GetLineProperties().SetLineType(kNoOutline);
    group->SetStyle(std::move(style));
    return group;
}

} // namespace

TCombinationElementCommand::TCombinationElementCommand(IEditContext& context, const std::vector<TElement*>& elements)
    : context_(context), add_(std::make_unique<TAddElementCommand>(context, NewGroup(context.Document()), "", false)) {
    for (TElement* element : elements) {
        // Repeats are detected by pointer.
        if (!element || std::find(members_.begin(), members_.end(), element) != members_.end())
            continue;
        if (const auto* connector = dynamic_cast<const TConnectorElement*>(element);
            connector &&
            !(ListsID(elements, connector->GetBeginElement()) && ListsID(elements, connector->GetEndElement())))
            continue;
        members_.push_back(element);
    }
}

void TCombinationElementCommand::Execute() {
    // Many elements come or go: what listens does its follow-up work once.
    const TNoticeHold hold(context_.Document().Notices());
    TCADViewData& document = context_.Document();
    TSelectedObjects& selection = context_.Selection();
    TElement& group = Group();
    const bool placed = add_->Place(false);
    // The list is rebuilt on each Execute, so Undo returns only the members moved by the latest
    // one.
    joined_.clear();
    for (TElement* member : members_) {
        // Only elements of the drawing that belong to nothing else can join.
        if (member->GetParent() || member->GetKind() == etLabel || !document.GetElements().Contains(member))
            continue;
        const TElementPlace before = CurrentPlace(document, *member);
        // Each member keeps its former index inside the group; its earlier place is recorded so
        // Undo can move it back.
        MoveToPlace(document, *member, {.parent = &group, .index = before.index, .keepID = true, .withMembers = false});
        joined_.push_back({member, before});
        selection.Remove(member);
    }
    // Announced once it holds its members.
    if (placed)
        document.Notices().ElementAnnounced(group);
    selection.Add(&group);
    context_.Selection().Refresh();
}

void TCombinationElementCommand::Undo() {
    const TNoticeHold hold(context_.Document().Notices());
    TCADViewData& document = context_.Document();
    for (auto it = joined_.rbegin(); it != joined_.rend(); ++it) {
        // Reverse order restores later moves first, so each earlier member's recorded place
        // matches the list as it was when that member left.
        MoveToPlace(document, *it->member, it->before);
        context_.Selection().Add(it->member);
    }
    joined_.clear();
    // The group is removed only after all its members have moved out.
    add_->Undo();
    context_.Selection().Refresh();
}

} // namespace zor
