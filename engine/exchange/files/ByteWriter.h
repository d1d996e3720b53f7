/*
 * Collects bytes into a growing vector, writing multi-byte numbers low byte first. U32 is built
 * from two U16 calls, so U32(0x12345678) appends 78 56 34 12. The Patch calls overwrite bytes
 * already written, such as a length that is known only after its data; they use at(), so an offset
 * past the end throws std::out_of_range.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zor {

// Bytes appended in little-endian order, as the file formats store numbers.
class TByteWriter {
public:
    void U8(std::uint8_t v) { bytes_.push_back(v); }
    void U16(std::uint16_t v) {
        bytes_.push_back(static_cast<std::uint8_t>(v));
        bytes_.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    void U32(std::uint32_t v) {
        U16(static_cast<std::uint16_t>(v));
        U16(static_cast<std::uint16_t>(v >> 16));
    }
    void Bytes(const void* data, std::size_t n) {
        const auto* p = static_cast<const std::uint8_t*>(data);
        bytes_.insert(bytes_.end(), p, p + n);
    }
    void PatchU16(std::size_t at, std::uint16_t v) {
        bytes_.at(at) = static_cast<std::uint8_t>(v);
        bytes_.at(at + 1) = static_cast<std::uint8_t>(v >> 8);
    }
    void PatchU32(std::size_t at, std::uint32_t v) {
        PatchU16(at, static_cast<std::uint16_t>(v));
        PatchU16(at + 2, static_cast<std::uint16_t>(v >> 16));
    }

    std::size_t Size() const { return bytes_.size(); }
    std::vector<std::uint8_t>& Data() { return bytes_; }
    const std::vector<std::uint8_t>& Data() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

} // namespace zor
