#pragma once

// The printer settings a host hands PrintOut as its DeviceMode argument, in
// place of a handle to a Windows printer settings block: a byte array of five
// little-endian int32 values in this order. Without one (an empty variant)
// the control takes the drawing's own paper and orientation.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zor::vecdraft {

struct TxDeviceMode {
    // A Windows paper code; 256 is a paper of paperWidth x paperLength.
    std::int32_t paperSize = 9;
    // Tenths of a millimetre, portrait.
    std::int32_t paperWidth = 2100;
    std::int32_t paperLength = 2970;
    // 1 portrait, 2 landscape.
    std::int32_t orientation = 1;
    std::int32_t copies = 1;

    static constexpr std::size_t kSize = 5 * 4;

    std::vector<std::uint8_t> Bytes() const {
        std::vector<std::uint8_t> bytes;
        for (std::int32_t value : {paperSize, paperWidth, paperLength, orientation, copies})
            for (int shift = 0; shift < 32; shift += 8)
                bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> shift));
        return bytes;
    }
    // None for bytes of another length.
    static std::optional<TxDeviceMode> FromBytes(std::span<const std::uint8_t> bytes) {
        if (bytes.size() != kSize)
            return std::nullopt;
        std::array<std::int32_t, 5> values{};
        for (std::size_t i = 0; i < values.size(); ++i) {
            std::uint32_t value = 0;
            for (std::size_t b = 0; b < 4; ++b)
                value |= std::uint32_t{bytes[i * 4 + b]} << (8 * b);
            values[i] = static_cast<std::int32_t>(value);
        }
        return TxDeviceMode{values[0], values[1], values[2], values[3], values[4]};
    }
};

} // namespace zor::vecdraft
