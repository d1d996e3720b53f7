/*
 * Keeps the stream's bytes in a vector whose size may run ahead of the stream's size, and lends
 * that whole vector as the window. Each virtual member first calls Sync to take back the cursor
 * and read end that the inline helpers moved, then works on position_ and size_, then calls Lend
 * to set the window again. Bytes and TakeBytes cut the vector back to the size before handing it
 * out.
 */
#include "io/MemoryStream.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace zor::io {

namespace {

// The storage's capacity doubles; its zeroed part grows by steps of this
// size, each just before it is written, while it is still in the cache.
constexpr std::size_t kZeroStep = 64 * 1024;
// Example: the first 4-byte write to an empty stream reserves max(4, 0, 256) = 256 and resizes to
// min(256, max(4, 65536)) = 256 zeroed bytes.
constexpr std::size_t kMinCapacity = 256;

} // namespace

MemoryStream::MemoryStream(std::vector<std::uint8_t> bytes)
    : data_(std::move(bytes)), size_(static_cast<std::int64_t>(data_.size())) {
    Lend();
}

void MemoryStream::Sync() {
    if (!cursor_)
        return;
    // A helper write past readEnd_ moves readEnd_ along, so the read end is the size.
    position_ = cursor_ - data_.data();
    size_ = readEnd_ - data_.data();
}

void MemoryStream::Lend() {
    std::uint8_t* base = data_.data();
    // After a seek beyond the storage there is no window, and the helpers go through the virtual
    // members.
    if (!base || position_ > static_cast<std::int64_t>(data_.size())) {
        CloseWindow();
        return;
    }
    // Writes may fill the whole storage, and readEnd_ is the stream's end, so AtEnd can compare
    // pointers.
    SetWindow(0, base, base + position_, base + size_, base + data_.size(), true);
}

std::int64_t MemoryStream::Size() const {
    return cursor_ ? readEnd_ - data_.data() : size_;
}

std::size_t MemoryStream::Read(void* buffer, std::size_t n) {
    Sync();
    // Zero when the position lies past the end after a seek.
    const std::int64_t left = std::max<std::int64_t>(0, size_ - position_);
    const auto count = static_cast<std::size_t>(std::min<std::int64_t>(left, static_cast<std::int64_t>(n)));
    if (count > 0) {
        std::memcpy(buffer, data_.data() + position_, count);
        position_ += static_cast<std::int64_t>(count);
    }
    Lend();
    return count;
}

void MemoryStream::Grow(std::size_t end) {
    if (end <= data_.size())
        return;
    if (end > data_.capacity())
        data_.reserve(std::max({end, 2 * data_.capacity(), kMinCapacity}));
    // Only the added elements are zeroed. Example: size 1000 and capacity 1024, end 1100: reserve
    // 2048, then resize to min(2048, 66536) = 2048.
    data_.resize(std::min(data_.capacity(), std::max(end, data_.size() + kZeroStep)));
}

void MemoryStream::Write(const void* buffer, std::size_t n) {
    if (n == 0)
        return;
    Sync();
    // The bytes between the old size and the position are already zero, either by the storage rule
    // or by Grow.
    const auto end = static_cast<std::size_t>(position_) + n;
    Grow(end);
    std::memcpy(data_.data() + position_, buffer, n);
    position_ = static_cast<std::int64_t>(end);
    size_ = std::max(size_, position_);
    Lend();
}

void MemoryStream::Seek(std::int64_t position) {
    if (position < 0)
        throw StreamError("Seek before the start of the stream");
    Sync();
    position_ = position;
    Lend();
}

void MemoryStream::SetSize(std::int64_t size) {
    if (size < 0)
        throw StreamError("Negative stream size");
    Sync();
    // Growing within the storage needs no work, because bytes beyond the old size are already
    // zero.
    if (size < size_) {
        // Cut: what lay beyond is dropped, and reads as zeros if the stream grows again.
        data_.resize(static_cast<std::size_t>(size));
    } else {
        Grow(static_cast<std::size_t>(size));
    }
    size_ = size;
    // Clamped, as the reference stream in the tests does.
    position_ = std::min(position_, size);
    Lend();
}

void MemoryStream::Reserve(std::int64_t bytes) {
    if (bytes <= 0)
        return;
    Sync();
    const auto end = static_cast<std::size_t>(position_ + bytes);
    if (end > data_.capacity()) {
        // reserve may move the storage, so the window's pointers must be set again.
        data_.reserve(end);
        Lend();
    }
}

void MemoryStream::Trim() {
    // Size() is used because the window's read end may be ahead of size_.
    if (data_.size() == static_cast<std::size_t>(Size()))
        return;
    Sync();
    data_.resize(static_cast<std::size_t>(size_));
    Lend();
}

const std::vector<std::uint8_t>& MemoryStream::Bytes() const {
    // Bytes is const but cuts the storage, so afterwards the window's write end is the size.
    const_cast<MemoryStream*>(this)->Trim();
    return data_;
}

void MemoryStream::Clear() {
    data_.clear();
    size_ = 0;
    position_ = 0;
    Lend();
}

std::vector<std::uint8_t> MemoryStream::TakeBytes() {
    Trim();
    // The stream is left empty and usable.
    std::vector<std::uint8_t> bytes = std::exchange(data_, {});
    size_ = 0;
    position_ = 0;
    Lend();
    return bytes;
}

} // namespace zor::io
