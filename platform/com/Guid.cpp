/*
 * Converts GUIDs to and from the 38-character braced hex text, and hashes them. Both directions go
 * through a 16-byte print-order buffer, in which Data1 to Data3 are written most significant byte
 * first and Data4 follows unchanged. Both walk text positions 1 to 36 with the same loop, taking a
 * dash at each kDashes position and two hex digits everywhere else.
 */
#include "com/Guid.h"

#include "io/Stream.h"

#include <cstring>
#include <functional>

namespace zor::com {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The 16 bytes in the order they are printed (Data1..Data3 big-endian here).
void ToPrintOrder(const GUID& g, std::uint8_t out[16]) {
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<std::uint8_t>(g.Data1 >> (24 - 8 * i));
    out[4] = static_cast<std::uint8_t>(g.Data2 >> 8);
    out[5] = static_cast<std::uint8_t>(g.Data2);
    out[6] = static_cast<std::uint8_t>(g.Data3 >> 8);
    out[7] = static_cast<std::uint8_t>(g.Data3);
    std::memcpy(out + 8, g.Data4, 8);
}

GUID FromPrintOrder(const std::uint8_t in[16]) {
    GUID g;
    for (int i = 0; i < 4; ++i)
        g.Data1 = (g.Data1 << 8) | in[i];
    g.Data2 = static_cast<std::uint16_t>((in[4] << 8) | in[5]);
    g.Data3 = static_cast<std::uint16_t>((in[6] << 8) | in[7]);
    std::memcpy(g.Data4, in + 8, 8);
    return g;
}

// Positions of the dashes inside the braces and the length of the whole form.
constexpr std::size_t kDashes[] = {9, 14, 19, 24};
constexpr std::size_t kTextLength = 38;

bool IsDashPosition(std::size_t i) {
    for (std::size_t d : kDashes)
        if (i == d)
            return true;
    return false;
}

} // namespace

std::string GUID::ToString() const {
    std::uint8_t bytes[16];
    ToPrintOrder(*this, bytes);
    std::string text;
    text.reserve(kTextLength);
    text += '{';
    int b = 0;
    // A hex byte advances i by two (the ++i in the body plus the loop's own), while a dash
    // advances it by one; 16 bytes and 4 dashes fill positions 1 to 36.
    for (std::size_t i = 1; i + 1 < kTextLength; ++i) {
        if (IsDashPosition(i)) {
            text += '-';
            continue;
        }
        text += kHexDigits[bytes[b] >> 4];
        text += kHexDigits[bytes[b] & 0x0F];
        ++b;
        ++i;
    }
    text += '}';
    return text;
}

std::optional<GUID> GUID::TryParse(std::string_view text) {
    // 38 is 32 hex digits, 4 dashes and the two braces; the length test comes first, so front()
    // and back() are never called on empty text.
    if (text.size() != kTextLength || text.front() != '{' || text.back() != '}')
        return std::nullopt;
    std::uint8_t bytes[16];
    int b = 0;
    for (std::size_t i = 1; i + 1 < kTextLength; ++i) {
        if (IsDashPosition(i)) {
            if (text[i] != '-')
                return std::nullopt;
            continue;
        }
        const int high = HexValue(text[i]);
        const int low = HexValue(text[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes[b++] = static_cast<std::uint8_t>((high << 4) | low);
        ++i;
    }
    return FromPrintOrder(bytes);
}

GUID GUID::Parse(std::string_view text) {
    if (auto guid = TryParse(text))
        return *guid;
    // Only the first 64 characters go into the message, so a long input cannot make the message
    // grow without limit.
    throw GuidFormatError("Invalid GUID string: \"" + std::string(text.substr(0, 64)) + "\"");
}

} // namespace zor::com

std::size_t std::hash<zor::com::GUID>::operator()(const zor::com::GUID& guid) const noexcept {
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    std::memcpy(&a, &guid, 8);
    std::memcpy(&b, reinterpret_cast<const char*>(&guid) + 8, 8);
    // Folds the struct's two 8-byte halves; multiplying b first keeps a GUID whose two halves are
    // equal from cancelling to zero.
    return std::hash<std::uint64_t>{}(a ^ (b * 0x9E3779B97F4A7C15ull));
}
