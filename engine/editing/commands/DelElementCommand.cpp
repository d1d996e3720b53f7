/*
 * Deletes an element together with the children whose parent it is; labels get no member commands.
 * Execute deletes the members first, then the element, and records where the element stood. Undo
 * restores the element first and then its members, so the element is back before its members
 * return to it.
 */
#include "editing/commands/DelElementCommand.h"

#include "editing/commands/ElementPlace.h"
#include "editing/selection/SelectedObjects.h"
#include "model/document/CADViewData.h"

#include <memory>

namespace zor {

TDelElementCommand::TDelElementCommand(IEditContext& context, TElement& element)
    : context_(context), element_(element), members_(context, GetCaption()) {
    if (element.GetKind() == etLabel)
        return;
    for (TElement* child : element.GetChildren().Items())
        if (child->GetParent() == &element)
            members_.Add(std::make_unique<TDelElementCommand>(context, *child));
}

void TDelElementCommand::Execute() {
    // With its members many elements go: what listens does its follow-up work once.
    const TNoticeHold hold(context_.Document().Notices());
    members_.Execute();
    TCADViewData& document = context_.Document();
    place_.reset();
    // An element that is already absent leaves place_ empty, so Undo does not restore it.
    if (document.HoldsElement(&element_)) {
        const TElementPlace place = CurrentPlace(document, element_);
        RemoveToStore(document, context_.RemovedElements(), element_);
        place_ = place;
    }
    context_.Selection().Remove(&element_);
}

void TDelElementCommand::Undo() {
    const TNoticeHold hold(context_.Document().Notices());
    if (place_)
        RestoreFromStore(context_.Document(), context_.RemovedElements(), element_, *place_);
    members_.Undo();
    TSelectedObjects& selection = context_.Selection();
    selection.Clear();
    selection.Add(&element_);
}

} // namespace zor
