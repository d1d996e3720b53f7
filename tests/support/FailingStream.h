#pragma once

#include "io/MemoryStream.h"

#include <cstddef>

namespace zor::test {

// Fails with a write error once `limit` bytes were written. It lends no
// window, so every write comes through Write.
class FailingStream : public io::Stream {
public:
    explicit FailingStream(std::size_t limit) : limit_(limit) {}
    void Write(const void* buffer, std::size_t n) override {
        if (static_cast<std::size_t>(Position()) + n > limit_)
            throw io::StreamWriteError();
        bytes_.Write(buffer, n);
    }
    std::size_t Read(void* buffer, std::size_t n) override { return bytes_.Read(buffer, n); }
    void Seek(std::int64_t position) override { bytes_.Seek(position); }
    std::int64_t Size() const override { return bytes_.Size(); }
    void SetSize(std::int64_t size) override { bytes_.SetSize(size); }

protected:
    std::int64_t PositionOutsideWindow() const override { return bytes_.Position(); }

private:
    io::MemoryStream bytes_;
    std::size_t limit_;
};

} // namespace zor::test
