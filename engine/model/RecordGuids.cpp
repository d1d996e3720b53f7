/*
 * Writes a record marker and tests for an optional one, leaving the stream where it was when the
 * marker is absent.
 */
#include "model/RecordGuids.h"

namespace zor {

void WriteRecordGuid(const TRecordGuid& guid, io::Stream& stream) {
    stream.Write(guid.data(), guid.size());
}

bool ReadOptionalRecordGuid(const TRecordGuid& guid, io::Stream& stream) {
    TRecordGuid read{};
    const std::size_t count = stream.Read(read.data(), read.size());
    if (count == read.size() && read == guid)
        return true;
    // Only the bytes actually read are given back, so a short read near the end of the stream
    // still rewinds to the start.
    stream.SeekBy(-static_cast<std::int64_t>(count));
    return false;
}

} // namespace zor
