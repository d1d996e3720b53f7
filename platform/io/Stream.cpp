/*
 * Holds the slow paths that the inline helpers take when the window can't serve a request, plus
 * the position helpers and copying, all built on the virtual members.
 */
#include "io/Stream.h"

#include <algorithm>
#include <vector>

namespace zor::io {

std::int64_t Stream::Remaining() const {
    return std::max<std::int64_t>(0, Size() - Position());
}

void Stream::SeekBy(std::int64_t delta) {
    const std::int64_t target = Position() + delta;
    if (target < 0)
        throw StreamError("Seek before the start of the stream");
    Seek(target);
}

void Stream::ReadBufferSlow(void* buffer, std::size_t n) {
    if (n == 0)
        return;
    if (Read(buffer, n) != n)
        throw StreamReadError();
}

bool Stream::PeekSlow(void* buffer, std::size_t n) {
    const std::int64_t at = Position();
    const std::size_t got = Read(buffer, n);
    // Seeks back even after a short read, so a failed peek leaves the position unmoved.
    Seek(at);
    return got == n;
}

void Stream::RequireAvailableSlow(std::int64_t count, std::int64_t itemSize, const char* what) const {
    const std::int64_t left = Remaining();
    // Dividing avoids the overflow of count * itemSize. Example: 24 bytes left and itemSize 24
    // give room for 1, so a count of 2 fails. An itemSize of 0 fits any count that isn't negative.
    const bool fits = count >= 0 && itemSize >= 0 && (itemSize == 0 || count <= left / itemSize);
    if (!fits) {
        std::string message = "Damaged record: ";
        message += what ? what : "count";
        message += " " + std::to_string(count) + " exceeds the remaining bytes";
        throw DamagedRecordError(message);
    }
}

void Stream::CopyFrom(Stream& source, std::int64_t count) {
    if (count == 0) {
        // A count of 0 means the whole source, so the copy starts at its first byte.
        source.Seek(0);
        count = source.Size();
    }
    source.RequireAvailable(count, 1, "copy size");
    // The chunk is at most 64 KiB, and smaller when the copy is.
    std::vector<char> chunk(static_cast<std::size_t>(std::min<std::int64_t>(count, 1 << 16)));
    while (count > 0) {
        const auto n = static_cast<std::size_t>(std::min<std::int64_t>(count, static_cast<std::int64_t>(chunk.size())));
        source.ReadBuffer(chunk.data(), n);
        WriteBuffer(chunk.data(), n);
        count -= static_cast<std::int64_t>(n);
    }
}

} // namespace zor::io
