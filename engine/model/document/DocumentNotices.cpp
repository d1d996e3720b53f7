/*
 * Delivers a document's notices to its listeners in subscription order, and counts holds and edits
 * so that EditBegun and EditEnded fire only at the outermost edit and HoldReleased fires when the
 * last hold ends. Notify counts nested dispatches. A listener that unsubscribes during a dispatch
 * leaves a null slot, which the last dispatch to finish removes.
 */
#include "model/document/DocumentNotices.h"

#include <algorithm>

namespace zor {

void TDocumentNotices::Subscribe(IDocumentListener& listener) {
    // A listener already present is not added again.
    if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end())
        listeners_.push_back(&listener);
}

void TDocumentNotices::Unsubscribe(IDocumentListener& listener) {
    const auto found = std::find(listeners_.begin(), listeners_.end(), &listener);
    if (found == listeners_.end())
        return;
    if (dispatching_ > 0) {
        // The running loop walks the list by index: leave a gap, close it later.
        *found = nullptr;
        leftDuringDispatch_ = true;
    } else {
        listeners_.erase(found);
    }
}

template <class Call>
void TDocumentNotices::Notify(Call call) {
    ++dispatching_;
    struct TEnd {
        TDocumentNotices& notices;
        ~TEnd() {
            // Runs as a destructor, so the count drops and gaps close even if a listener throws.
            if (--notices.dispatching_ == 0 && notices.leftDuringDispatch_) {
                std::erase(notices.listeners_, nullptr);
                notices.leftDuringDispatch_ = false;
            }
        }
    } end{*this};
    // The count is fixed at the start, so listeners that join during this dispatch get only later
    // notices. Null slots are skipped.
    const std::size_t count = listeners_.size();
    for (std::size_t i = 0; i < count; ++i)
        if (IDocumentListener* listener = listeners_[i])
            call(*listener);
}

void TDocumentNotices::ElementAdded(TElement& element) {
    Notify([&](IDocumentListener& listener) { listener.ElementAdded(element); });
}

void TDocumentNotices::ElementRemoved(TElement& element) {
    Notify([&](IDocumentListener& listener) { listener.ElementRemoved(element); });
}

void TDocumentNotices::ElementChanged(TElement& element) {
    Notify([&](IDocumentListener& listener) { listener.ElementChanged(element); });
}

void TDocumentNotices::ElementChanging(TElement& element) {
    Notify([&](IDocumentListener& listener) { listener.ElementChanging(element); });
}

void TDocumentNotices::ElementAnnounced(TElement& element) {
    Notify([&](IDocumentListener& listener) { listener.ElementAnnounced(element); });
}

void TDocumentNotices::DocumentReplaced() {
    Notify([](IDocumentListener& listener) { listener.DocumentReplaced(); });
}

void TDocumentNotices::BeginEdit() {
    Hold();
    // Every call takes a hold, but only the change from 0 to 1 open edits notifies.
    if (edits_++ == 0)
        Notify([](IDocumentListener& listener) { listener.EditBegun(); });
}

void TDocumentNotices::EndEdit() {
    // An EndEdit with no open edit leaves the count at zero and only releases.
    if (edits_ > 0 && --edits_ == 0)
        Notify([](IDocumentListener& listener) { listener.EditEnded(); });
    const bool outer = endingEdit_;
    endingEdit_ = true;
    struct TRestore {
        bool& flag;
        bool value;
        ~TRestore() { flag = value; }
    } restore{endingEdit_, outer};
    Release();
}

void TDocumentNotices::Release() {
    // A release without a hold does nothing. HoldReleased fires only when the count drops to zero.
    if (holds_ == 0 || --holds_ > 0)
        return;
    Notify([](IDocumentListener& listener) { listener.HoldReleased(); });
}

} // namespace zor
