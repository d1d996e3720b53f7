/*
 * Writes and reads length-prefixed strings. The read starts from an empty text, so any early
 * return leaves the text empty.
 */
#include "model/StreamUtils.h"

namespace zor {

void WriteStreamString(const std::string& text, io::Stream& stream) {
    stream.WriteInt32(static_cast<std::int32_t>(text.size()));
    stream.Write(text.data(), text.size());
}

void ReadStreamString(std::string& text, io::Stream& stream) {
    text.clear();
    const std::int32_t length = stream.ReadInt32();
    if (length <= 0)
        return;
    // The count is checked before resizing, so a damaged count is rejected before anything is
    // allocated.
    stream.RequireAvailable(length, 1, "string length");
    text.resize(static_cast<std::size_t>(length));
    stream.ReadBuffer(text.data(), text.size());
}

std::string ReadStreamString(io::Stream& stream) {
    std::string text;
    ReadStreamString(text, stream);
    return text;
}

} // namespace zor
