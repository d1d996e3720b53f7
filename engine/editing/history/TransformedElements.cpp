/*
 * Keeps the stack of transformed-element lists. Each scope pushes in its constructor and pops in
 * its destructor, so nesting stays balanced.
 */
#include "editing/history/TransformedElements.h"

#include <utility>

namespace zor {

const TMovedElementIDs* TTransformedElements::Current() const {
    return stack_.empty() ? nullptr : &stack_.back();
}

void TTransformedElements::Push(TMovedElementIDs ids) {
    stack_.push_back(std::move(ids));
}

void TTransformedElements::Pop() {
    stack_.pop_back();
}

TTransformedElementsScope::TTransformedElementsScope(TTransformedElements& elements, TMovedElementIDs ids)
    : elements_(elements) {
    elements_.Push(std::move(ids));
}

TTransformedElementsScope::~TTransformedElementsScope() {
    elements_.Pop();
}

TOwnTransformScope::TOwnTransformScope(TTransformedElements& elements, std::int32_t elementID) : elements_(elements) {
    // A list that is already current, from a group or an outer transform, is left in place and
    // nothing is pushed.
    if (elements_.Current())
        return;
    elements_.Push({elementID});
    pushed_ = true;
}

TOwnTransformScope::~TOwnTransformScope() {
    // Pops only what this scope pushed.
    if (pushed_)
        elements_.Pop();
}

} // namespace zor
