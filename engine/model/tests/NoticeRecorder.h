/*
 * A document listener for tests that records each notice it receives as a short text line in the
 * public notices vector, in arrival order. Tests can then compare the whole sequence with an
 * expected list. Element notices carry the element's ID. The recorder subscribes in its
 * constructor and unsubscribes in its destructor, so it must not outlive the document it was
 * given.
 */
#pragma once

#include "model/document/CADViewData.h"
#include "model/document/DocumentNotices.h"

#include <string>
#include <vector>

namespace zor::test {

// Keeps the notices a document sends, as "added 3", "removed 3", "changed 3",
// "replaced" and "released", for the life of the recorder.
class TNoticeRecorder final : public IDocumentListener {
public:
    explicit TNoticeRecorder(TCADViewData& document) : document_(document) { document_.Notices().Subscribe(*this); }
    ~TNoticeRecorder() override { document_.Notices().Unsubscribe(*this); }
    // Copying is deleted because a copy would unsubscribe from the document in its destructor
    // without ever having subscribed.
    TNoticeRecorder(const TNoticeRecorder&) = delete;
    TNoticeRecorder& operator=(const TNoticeRecorder&) = delete;

    void ElementAdded(TElement& element) override { Keep("added", element); }
    void ElementRemoved(TElement& element) override { Keep("removed", element); }
    void ElementChanged(TElement& element) override { Keep("changed", element); }
    void DocumentReplaced() override { notices.push_back("replaced"); }
    void HoldReleased() override { notices.push_back("released"); }

    std::vector<std::string> notices;

private:
    void Keep(const char* what, const TElement& element) {
        notices.push_back(std::string(what) + " " + std::to_string(element.GetID()));
    }

    TCADViewData& document_;
};

} // namespace zor::test
