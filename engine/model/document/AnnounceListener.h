#pragma once

#include "model/document/DocumentNotices.h"

#include <functional>
#include <utility>

namespace zor {

// Calls a function for each element the document announces, while it lives:
// how a host hears of new elements.
class TAnnounceListener final : public IDocumentListener {
public:
    using TCall = std::function<void(TElement& element)>;

    explicit TAnnounceListener(TDocumentNotices& notices, TCall call = {})
        : call(std::move(call)), notices_(notices) {
        notices_.Subscribe(*this);
    }
    ~TAnnounceListener() override { notices_.Unsubscribe(*this); }
    TAnnounceListener(const TAnnounceListener&) = delete;
    TAnnounceListener& operator=(const TAnnounceListener&) = delete;

    void ElementAnnounced(TElement& element) override {
        if (call)
            call(element);
    }

    // None: nothing is called.
    TCall call;

private:
    TDocumentNotices& notices_;
};

} // namespace zor
