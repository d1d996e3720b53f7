#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

namespace zor {

// The text of a property. Most are codes, names and models of a few words:
// up to kInline bytes are held in place, so that reading a drawing does not
// allocate for them; longer texts go to the heap.
class TPropText {
public:
    static constexpr std::size_t kInline = 31;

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

// A value kept on the heap and copied with its holder: the large, rare
// values of a property (byte arrays, other variants) then do not make every
// property as large as they are.
template <class T>
class TBoxed {
public:
    explicit TBoxed(T value) : value_(std::make_unique<T>(std::move(value))) {}
    TBoxed(const TBoxed& other) : value_(other.value_ ? std::make_unique<T>(*other.value_) : nullptr) {}
    TBoxed(TBoxed&&) noexcept = default;
    TBoxed& operator=(const TBoxed& other) {
        if (this != &other)
            value_ = other.value_ ? std::make_unique<T>(*other.value_) : nullptr;
        return *this;
    }
    TBoxed& operator=(TBoxed&&) noexcept = default;

    const T& operator*() const { return *value_; }
    T& operator*() { return *value_; }

private:
    std::unique_ptr<T> value_;
};

} // namespace zor
