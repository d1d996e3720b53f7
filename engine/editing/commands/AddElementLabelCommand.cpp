/*
 * Adds a label to an owner element. The constructor gives the label the document and next ID and
 * keeps it among the removed elements. Execute restores it as the owner's label on the owner's
 * layer. Undo returns it to the store, clears its layer and unselects it.
 */
#include "editing/commands/AddElementLabelCommand.h"

#include "editing/commands/ElementPlace.h"
#include "editing/history/RemovedElements.h"
#include "editing/selection/SelectedObjects.h"
#include "model/document/CADViewData.h"
#include "model/elements/Element.h"

#include <stdexcept>

namespace zor {

namespace {

TElement& AdoptLabel(IEditContext& context, std::unique_ptr<TElement> label) {
    // Only an element of label kind is accepted; anything else, or null, throws before any ID is
    // taken.
    if (!label || label->GetKind() != etLabel)
        throw std::invalid_argument("No label to add");
    TCADViewData& document = context.Document();
    label->SetDocument(&document);
    label->SetID(document.GetNextID(true));
    return *context.RemovedElements().Keep(std::move(label));
}

} // namespace

TAddElementLabelCommand::TAddElementLabelCommand(IEditContext& context, TElement& owner,
                                                 std::unique_ptr<TElement> label)
    : context_(context), owner_(owner), label_(AdoptLabel(context, std::move(label))) {}

void TAddElementLabelCommand::Execute() {
    const TNoticeHold hold(context_.Document().Notices());
    // The layer is set only when RestoreFromStore reports that it moved the label into the
    // drawing.
    if (RestoreFromStore(context_.Document(), context_.RemovedElements(), label_,
                         {.labelOwner = &owner_, .keepID = true}))
        label_.SetLayer(owner_.GetLayer());
}

void TAddElementLabelCommand::Undo() {
    const TNoticeHold hold(context_.Document().Notices());
    if (RemoveToStore(context_.Document(), context_.RemovedElements(), label_))
        label_.SetLayer(nullptr);
    // The label leaves the selection whether or not it was returned to the store.
    context_.Selection().Remove(&label_);
}

} // namespace zor
