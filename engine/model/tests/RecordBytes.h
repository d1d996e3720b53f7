/*
 * Builds expected record bytes by appending to one vector, with each writer returning the builder
 * so calls chain, and converts to a byte vector at the end. Integers and string counts are written
 * low byte first.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace zor::test {

using ByteVec = std::vector<std::uint8_t>;

// Little-endian builder for expected record bytes.
struct RecordBytes {
    ByteVec bytes;

    RecordBytes& U8(std::uint8_t b) {
        bytes.push_back(b);
        return *this;
    }
    // Takes a 64-bit value so callers can pass unsigned or out-of-range numbers, but only the low
    // 32 bits are written: -1 gives FF FF FF FF, and 0x100000002 gives 02 00 00 00.
    RecordBytes& I32(std::int64_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) >> (8 * i)));
        return *this;
    }
    // Appends the double's eight bytes in the order they lie in memory.
    RecordBytes& F64(double v) {
        std::uint8_t raw[8];
        std::memcpy(raw, &v, sizeof raw);
        bytes.insert(bytes.end(), raw, raw + sizeof raw);
        return *this;
    }
    // A record string: int32 byte count, then the bytes.
    RecordBytes& Str(std::string_view s) {
        // The count is the number of bytes, not characters, and no terminator follows, so "abc"
        // takes 4 + 3 = 7 bytes.
        I32(static_cast<std::int64_t>(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    RecordBytes& Raw(std::initializer_list<std::uint8_t> raw) {
        bytes.insert(bytes.end(), raw);
        return *this;
    }
    RecordBytes& Append(const ByteVec& more) {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }
    // Hands back a copy of the bytes built so far; the builder can keep appending afterwards.
    operator ByteVec() const { return bytes; }
};

} // namespace zor::test
