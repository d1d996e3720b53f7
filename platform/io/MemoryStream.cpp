#include "io/MemoryStream.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace zor::io {

std::size_t MemoryStream::Read(void* buffer, std::size_t n) {
    const std::int64_t left = Remaining();
    const auto count = static_cast<std::size_t>(std::min<std::int64_t>(left, static_cast<std::int64_t>(n)));
    if (count > 0) {
        std::memcpy(buffer, data_.data() + position_, count);
        position_ += static_cast<std::int64_t>(count);
    }
    return count;
}

void MemoryStream::Write(const void* buffer, std::size_t n) {
    if (n == 0)
        return;
    const auto end = static_cast<std::size_t>(position_) + n;
    if (end > data_.size())
        data_.resize(end);
    std::memcpy(data_.data() + position_, buffer, n);
    position_ = static_cast<std::int64_t>(end);
}

void MemoryStream::Seek(std::int64_t position) {
    if (position < 0)
        throw StreamError("Seek before the start of the stream");
    position_ = position;
}

void MemoryStream::SetSize(std::int64_t size) {
    if (size < 0)
        throw StreamError("Negative stream size");
    data_.resize(static_cast<std::size_t>(size));
    position_ = std::min(position_, size);
}

void MemoryStream::Clear() {
    data_.clear();
    position_ = 0;
}

std::vector<std::uint8_t> MemoryStream::TakeBytes() {
    position_ = 0;
    return std::exchange(data_, {});
}

} // namespace zor::io
