/*
 * Reads a whole stream into a byte SafeArray and returns it as a Variant: size check, rewind, then
 * one read into the array's storage.
 */
#include "com/StreamToVariant.h"

#include "com/SafeArray.h"

#include <cstdint>
#include <limits>
#include <stdexcept>

namespace zor::com {

Variant StreamToVariant(io::Stream& stream) {
    const std::int64_t size = stream.Size();
    if (size == 0)
        return Variant::Null();
    if (size > std::numeric_limits<std::int32_t>::max())
        throw std::length_error("Stream too large for a byte array");
    SafeArray array(VT_UI1, {{static_cast<std::uint32_t>(size), 0}});
    // Rewinds first, because the caller's stream may be at any position.
    stream.Seek(0);
    stream.ReadBuffer(array.Data().data(), array.Data().size());
    return Variant::FromArray(std::move(array));
}

} // namespace zor::com
