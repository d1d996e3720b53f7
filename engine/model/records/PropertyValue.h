#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace zor {

// The text of a property. Most are codes, names and models of a few words:
// up to kInline bytes are held in place, so that reading a drawing does not
// allocate for them; longer texts go to the heap.
class TPropText {
public:
    static constexpr std::size_t kInline = 23;

    TPropText() { bytes_[kSizeByte] = 0; }
    explicit TPropText(std::string_view text) : TPropText() { Assign(text); }
    TPropText(const TPropText& other) : TPropText() { Assign(other.View()); }
    TPropText(TPropText&& other) noexcept {
        std::memcpy(bytes_, other.bytes_, sizeof bytes_);
        other.bytes_[kSizeByte] = 0;
    }
    TPropText& operator=(const TPropText& other) {
        if (this != &other)
            Assign(other.View());
        return *this;
    }
    TPropText& operator=(TPropText&& other) noexcept {
        if (this != &other) {
            Free();
            std::memcpy(bytes_, other.bytes_, sizeof bytes_);
            other.bytes_[kSizeByte] = 0;
        }
        return *this;
    }
    ~TPropText() { Free(); }

    std::string_view View() const {
        if (!OnHeap())
            return {bytes_, static_cast<std::uint8_t>(bytes_[kSizeByte])};
        const Heap heap = HeapPart();
        return {heap.data, heap.size};
    }

    // Room for a text of size bytes, to be filled by the caller; the old
    // text is gone.
    char* Prepare(std::size_t size) {
        Free();
        if (size <= kInline) {
            bytes_[kSizeByte] = static_cast<char>(size);
            return bytes_;
        }
        const Heap heap{new char[size], size};
        std::memcpy(bytes_, &heap, sizeof heap);
        bytes_[kSizeByte] = kOnHeap;
        return heap.data;
    }

private:
    struct Heap {
        char* data;
        std::size_t size;
    };
    static constexpr std::size_t kSizeByte = kInline;
    static constexpr char kOnHeap = static_cast<char>(0xFF);

    bool OnHeap() const { return bytes_[kSizeByte] == kOnHeap; }
    Heap HeapPart() const {
        Heap heap;
        std::memcpy(&heap, bytes_, sizeof heap);
        return heap;
    }
    void Free() {
        if (OnHeap())
            delete[] HeapPart().data;
        bytes_[kSizeByte] = 0;
    }
    void Assign(std::string_view text) {
        // The text may be this one's own (a copy to itself): kept until copied.
        TPropText old(std::move(*this));
        std::memcpy(Prepare(text.size()), text.data(), text.size());
    }

    // In place: the text, then its size in the last byte. On the heap: the
    // pointer and the size at the start, kOnHeap in the last byte.
    alignas(8) char bytes_[kInline + 1];
};

// A property's name. The symbols of a drawing repeat the same few names, so
// a name is kept once and shared by the properties that carry it; it is never
// changed in place (a property that is renamed takes another one).
class TPropName {
public:
    TPropName() noexcept = default;
    // Shares an equal name made recently on this thread, when there is one.
    explicit TPropName(std::string_view text);
    TPropName(const TPropName& other) noexcept : block_(other.block_) {
        if (block_)
            block_->refs.fetch_add(1, std::memory_order_relaxed);
    }
    TPropName(TPropName&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
    TPropName& operator=(TPropName other) noexcept {
        std::swap(block_, other.block_);
        return *this;
    }
    ~TPropName() {
        if (block_ && block_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete block_;
    }

    const std::string& Text() const;

private:
    struct Block {
        explicit Block(std::string_view from) : text(from) {}
        std::atomic<std::int32_t> refs{1};
        const std::string text;
    };
    Block* block_ = nullptr;
};

} // namespace zor
