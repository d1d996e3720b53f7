#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zor::io {
class Stream;
}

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

GUID ReadGuid(io::Stream& stream);
void WriteGuid(const GUID& guid, io::Stream& stream);

// True when the next 16 bytes are `expected`. Otherwise (another GUID, or the
// stream ends first) the position goes back by exactly the bytes read, so an
// older record without a GUID can be read from where it starts.
bool ReadOptionalGuid(io::Stream& stream, const GUID& expected);

} // namespace zor::com

template <>
struct std::hash<zor::com::GUID> {
    std::size_t operator()(const zor::com::GUID& guid) const noexcept;
};
