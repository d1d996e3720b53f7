#include "editing/commands/AddElementCommand.h"

#include "editing/history/RemovedElements.h"
#include "editing/selection/SelectedObjects.h"
#include "model/document/CADViewData.h"

#include <stdexcept>
#include <utility>
#include <vector>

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

// The place the element and its members, listed together, have in the
// document's list; none when they are not listed together in add order.
std::optional<TElementPlace> ListedPlace(const TCADViewData& document, TElement& element, bool withChildren) {
    std::vector<const TElement*> order;
    ForEachInAddOrder(element, withChildren, [&](TElement& e) { order.push_back(&e); });
    const TElements& listed = document.GetElements();
    const int first = listed.IndexOf(order.front());
    const int after = first + static_cast<int>(order.size());
    if (first < 0 || after > listed.Count())
        return std::nullopt;
    for (std::size_t i = 0; i < order.size(); ++i)
        if (listed.GetItem(first + static_cast<int>(i)) != order[i])
            return std::nullopt;
    TElementPlace place;
    place.index = first;
    place.previous = first > 0 ? listed.GetItem(first - 1) : nullptr;
    place.next = after < listed.Count() ? listed.GetItem(after) : nullptr;
    return place;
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
    TElementPlace place = undonePlace_.value_or(TElementPlace{});
    place.layer = first;
    place.keepID = true;
    place.withMembers = withChildren_;
    place.announce = announce;
    document.CheckPlace(element_, place);
    document.InsertElement(removed.Take(&element_), place);
    return true;
}

void TAddElementCommand::Undo() {
    const TNoticeHold hold(context_.Document().Notices());
    TCADViewData& document = context_.Document();
    undonePlace_ = ListedPlace(document, element_, withChildren_);
    std::unique_ptr<TElement> taken = document.DetachElement(&element_, withChildren_);
    if (!taken)
        return;
    context_.RemovedElements().Keep(std::move(taken));
    // Their labels go out with them: a label selected alone is no longer one to act on.
    TSelectedObjects& selection = context_.Selection();
    ForEachInAddOrder(element_, withChildren_, [&](TElement& e) {
        for (TElement* label : std::as_const(e).GetLabels().Items())
            selection.Remove(label);
        selection.Remove(&e);
    });
}

} // namespace zor
