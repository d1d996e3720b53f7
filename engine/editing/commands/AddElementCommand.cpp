#include "editing/commands/AddElementCommand.h"

#include "editing/history/RemovedElements.h"
#include "editing/selection/SelectedObjects.h"
#include "model/document/CADViewData.h"

#include <stdexcept>
#include <utility>

namespace zor {

namespace {

// The members that come with a group, nested, before the group itself: the
// order in which the document lists them.
template <class Visit>
void ForEachInAddOrder(TElement& element, bool withChildren, const Visit& visit, int depth = 0) {
    // Read through const: asking a leaf for its children would give it
    // extras it never needs.
    if (withChildren && depth < kMaxElementNesting)
        for (TElement* child : std::as_const(element).GetChildren().Items())
            if (child->GetParent() == &element)
                ForEachInAddOrder(*child, true, visit, depth + 1);
    visit(element);
}

TElement& Adopt(IEditContext& context, std::unique_ptr<TElement> element, bool withChildren) {
    if (!element)
        throw std::invalid_argument("No element to add");
    TCADViewData& document = context.Document();
    element->SetDocument(&document);
    ForEachInAddOrder(*element, withChildren, [&](TElement& e) { e.SetID(document.GetNextID(true)); });
    return *context.RemovedElements().Keep(std::move(element));
}

TElement& Waiting(IEditContext& context, TElement& element) {
    if (!context.RemovedElements().Contains(&element))
        throw std::invalid_argument("The element is not one that waits to come back");
    return element;
}

} // namespace

TAddElementCommand::TAddElementCommand(IEditContext& context, std::unique_ptr<TElement> element, std::string caption,
                                       bool withChildren)
    : context_(context),
      element_(Adopt(context, std::move(element), withChildren)),
      caption_(std::move(caption)),
      withChildren_(withChildren) {}

TAddElementCommand::TAddElementCommand(IEditContext& context, TElement& removed, std::string caption, bool withChildren)
    : context_(context),
      element_(Waiting(context, removed)),
      caption_(std::move(caption)),
      withChildren_(withChildren) {}

void TAddElementCommand::Execute() {
    // Many elements come or go: what listens does its follow-up work once.
    const TNoticeHold hold(context_.Document().Notices());
    Place();
}

bool TAddElementCommand::Place(bool announce) {
    TCADViewData& document = context_.Document();
    TRemovedElements& removed = context_.RemovedElements();
    if (!removed.Contains(&element_))
        return false;
    TLayer* first = document.GetLayers().Count() > 0 ? document.GetLayers().GetItem(0) : nullptr;
    const TElementPlace place{.layer = first, .keepID = true, .withMembers = withChildren_, .announce = announce};
    document.CheckPlace(element_, place);
    document.InsertElement(removed.Take(&element_), place);
    return true;
}

void TAddElementCommand::Undo() {
    const TNoticeHold hold(context_.Document().Notices());
    TCADViewData& document = context_.Document();
    std::unique_ptr<TElement> taken = document.DetachElement(&element_, withChildren_);
    if (!taken)
        return;
    context_.RemovedElements().Keep(std::move(taken));
    ForEachInAddOrder(element_, withChildren_, [this](TElement& e) { context_.Selection().Remove(&e); });
}

} // namespace zor
