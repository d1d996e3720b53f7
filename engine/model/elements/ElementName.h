#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>

namespace zor {

// An element's name: one pointer, none for the empty name, and a copy shares
// the text. Most elements have no name; an imported drawing names each
// element, and the copies of its blocks share their originals' names.
class TElementName {
public:
    TElementName() = default;
    explicit TElementName(const std::string& text) : block_(text.empty() ? nullptr : new TBlock{{1}, text}) {}
    TElementName(const TElementName& other) noexcept : block_(other.block_) {
        if (block_)
            block_->refs.fetch_add(1, std::memory_order_relaxed);
    }
    TElementName(TElementName&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
    TElementName& operator=(TElementName other) noexcept {
        std::swap(block_, other.block_);
        return *this;
    }
    ~TElementName() {
        if (block_ && block_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete block_;
    }

    const std::string& Get() const { return block_ ? block_->text : Empty(); }

private:
    struct TBlock {
        std::atomic<std::uint32_t> refs;
        const std::string text;
    };

    static const std::string& Empty() {
        static const std::string empty;
        return empty;
    }

    TBlock* block_ = nullptr;
};

} // namespace zor
