#pragma once

#include "io/Stream.h"

#include <vector>

namespace zor::io {

// Growable in-memory stream; the bytes are reachable for comparisons and hand-over.
//
// It lends its storage as the window. The storage may run ahead of the
// stream's size, so that writes at the end find room; the bytes beyond the
// size are kept zero, which is what a write past the end leaves in the gap.
class MemoryStream final : public Stream {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::vector<std::uint8_t> bytes);

    std::size_t Read(void* buffer, std::size_t n) override;
    void Write(const void* buffer, std::size_t n) override;
    void Seek(std::int64_t position) override;
    std::int64_t Size() const override;
    void SetSize(std::int64_t size) override;
    void Reserve(std::int64_t bytes) override;

    void Clear();
    const std::vector<std::uint8_t>& Bytes() const;
    std::vector<std::uint8_t> TakeBytes();

protected:
    std::int64_t PositionOutsideWindow() const override { return position_; }

private:
    // The window's cursor and end back into position_ and size_.
    void Sync();
    // The window from position_ and size_; none while the position lies
    // beyond the storage.
    void Lend();
    // Storage for at least `end` bytes, zero beyond the size.
    void Grow(std::size_t end);
    // The storage cut back to the size, as Bytes hands it out.
    void Trim();

    std::vector<std::uint8_t> data_;
    std::int64_t size_ = 0;
    std::int64_t position_ = 0;
};

} // namespace zor::io
