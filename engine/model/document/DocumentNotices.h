#pragma once

#include <cstddef>
#include <vector>

namespace zor {

class TElement;

// What a document tells those who keep something about its elements: the
// view's repainter, the spatial index, the parts-list updater, the
// connector crossings, and the control, which tells its host of new
// elements. Every notice comes after the change it reports is complete.
class IDocumentListener {
public:
    virtual ~IDocumentListener() = default;

    virtual void ElementAdded(TElement& /*element*/) {}
    // The element is still alive; it may be freed right after.
    virtual void ElementRemoved(TElement& /*element*/) {}
    virtual void ElementChanged(TElement& /*element*/) {}
    // Before a change that ElementChanged will report, from those changes
    // that announce themselves: where the element was painted is still known.
    virtual void ElementChanging(TElement& /*element*/) {}
    // An add placed the element, with the whole of what it brought: what
    // tells a user or host of new elements listens here. Redoing an add
    // announces again; what an undone removal brings back, or what moves
    // within the drawing, is not announced.
    virtual void ElementAnnounced(TElement& /*element*/) {}
    // Every element was replaced at once (a load, a clear): forget them all.
    virtual void DocumentReplaced() {}
    // The last hold ended: do now what was put off while it lasted.
    virtual void HoldReleased() {}
    // An edit the user sees as one step begins or ends (the outermost one
    // only): those who show the drawing paint once, at its end.
    virtual void EditBegun() {}
    virtual void EditEnded() {}
};

// The listeners of one document. A listener may join or leave from inside a
// notice; one that joins gets the notices that start after it joined.
class TDocumentNotices {
public:
    TDocumentNotices() = default;
    TDocumentNotices(const TDocumentNotices&) = delete;
    TDocumentNotices& operator=(const TDocumentNotices&) = delete;

    // Joining twice is joining once.
    void Subscribe(IDocumentListener& listener);
    void Unsubscribe(IDocumentListener& listener);

    void ElementAdded(TElement& element);
    void ElementRemoved(TElement& element);
    void ElementChanged(TElement& element);
    void ElementChanging(TElement& element);
    void ElementAnnounced(TElement& element);
    void DocumentReplaced();

    // Around an edit of many elements (paste, drop, import, a group of
    // commands): listeners with costly follow-up work may put it off until
    // the last hold ends. Holds nest.
    void Hold() { ++holds_; }
    void Release();
    bool Held() const { return holds_ > 0; }

    // An edit seen as one step: a hold that those who show the drawing
    // also keep from painting. EndEdit tells EditEnded before it releases
    // the hold; EndingEdit is true while that release's HoldReleased runs,
    // so the picture the edit's end painted is not painted again.
    void BeginEdit();
    void EndEdit();
    bool EndingEdit() const { return endingEdit_; }

private:
    template <class Call>
    void Notify(Call call);

    std::vector<IDocumentListener*> listeners_;
    int holds_ = 0;
    int edits_ = 0;
    bool endingEdit_ = false;
    int dispatching_ = 0;
    bool leftDuringDispatch_ = false;
};

// Holds a document's notices for the life of the scope.
class TNoticeHold {
public:
    explicit TNoticeHold(TDocumentNotices& notices) : notices_(notices) { notices_.Hold(); }
    ~TNoticeHold() { notices_.Release(); }
    TNoticeHold(const TNoticeHold&) = delete;
    TNoticeHold& operator=(const TNoticeHold&) = delete;

private:
    TDocumentNotices& notices_;
};

} // namespace zor
