#pragma once

#include "io/Stream.h"

#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zor::com {

class GuidFormatError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Windows byte layout: the first three fields little-endian, then eight bytes.
struct GUID {
    std::uint32_t Data1 = 0;
    std::uint16_t Data2 = 0;
    std::uint16_t Data3 = 0;
    std::uint8_t Data4[8] = {};

    friend bool operator==(const GUID&, const GUID&) = default;
    friend std::strong_ordering operator<=>(const GUID&, const GUID&) = default;

    // Registry form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper-case.
    std::string ToString() const;
    // Accepts the registry form in either case; throws GuidFormatError otherwise.
    static GUID Parse(std::string_view text);
    static std::optional<GUID> TryParse(std::string_view text);

    bool IsNull() const { return *this == GUID{}; }
};

static_assert(sizeof(GUID) == 16);

inline constexpr GUID GUID_NULL{};

// Inline: records are full of GUIDs. The struct's bytes are the stored
// layout on a little-endian host.
inline GUID ReadGuid(io::Stream& stream) {
    return stream.ReadValue<GUID>();
}

inline void WriteGuid(const GUID& guid, io::Stream& stream) {
    stream.WriteValue(guid);
}

// True when the next 16 bytes are `expected`, which are then passed.
// Otherwise (another GUID, or the stream ends first) the position stays, so
// an older record without a GUID can be read from where it starts.
[[gnu::always_inline]] inline bool ReadOptionalGuid(io::Stream& stream, const GUID& expected) {
    static_assert(sizeof(GUID) == 16, "a GUID is its 16 stored bytes");
    // Compared where it lies: every record starts with one.
    if (const std::uint8_t* bytes = stream.PeekInPlace(sizeof(GUID))) {
        if (std::memcmp(bytes, &expected, sizeof(GUID)) != 0)
            return false;
        stream.Skip(sizeof(GUID));
        return true;
    }
    GUID g;
    if (!stream.Peek(&g, sizeof g) || g != expected)
        return false;
    stream.Skip(sizeof g);
    return true;
}

} // namespace zor::com

template <>
struct std::hash<zor::com::GUID> {
    std::size_t operator()(const zor::com::GUID& guid) const noexcept;
};
