#pragma once

// The printer settings a host hands PrintOut as its DeviceMode argument, in
// place of a handle to a Windows printer settings block: a byte array of five
// little-endian int32 values in this order, then, only when the job goes to a
// file, the file's name as an int32 byte count and that many UTF-8 bytes.
// Without one (an empty variant) the control takes the drawing's own paper
// and orientation.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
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
    // Not empty: the job is written to this PDF file, whatever the printer.
    std::string outputFile;

    // The five values; a file name follows them.
    static constexpr std::size_t kSize = 5 * 4;

    // Without an output file the bytes are the five values alone, as readers
    // that know no file expect.
    std::vector<std::uint8_t> Bytes() const {
        std::vector<std::uint8_t> bytes;
        const auto put = [&](std::int32_t value) {
            for (int shift = 0; shift < 32; shift += 8)
                bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> shift));
        };
        for (std::int32_t value : {paperSize, paperWidth, paperLength, orientation, copies})
            put(value);
        if (!outputFile.empty()) {
            put(static_cast<std::int32_t>(outputFile.size()));
            bytes.insert(bytes.end(), outputFile.begin(), outputFile.end());
        }
        return bytes;
    }
    // None for bytes of another length than the five values, or than the five
    // values and a file name of the byte count it gives.
    static std::optional<TxDeviceMode> FromBytes(std::span<const std::uint8_t> bytes) {
        if (bytes.size() != kSize && bytes.size() < kSize + 4)
            return std::nullopt;
        const auto get = [&](std::size_t at) {
            std::uint32_t value = 0;
            for (std::size_t b = 0; b < 4; ++b)
                value |= std::uint32_t{bytes[at + b]} << (8 * b);
            return static_cast<std::int32_t>(value);
        };
        std::array<std::int32_t, 5> values{};
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = get(i * 4);
        TxDeviceMode mode{values[0], values[1], values[2], values[3], values[4], {}};
        if (bytes.size() == kSize)
            return mode;
        const std::int32_t length = get(kSize);
        if (length < 0 || static_cast<std::size_t>(length) != bytes.size() - kSize - 4)
            return std::nullopt;
        mode.outputFile.assign(bytes.begin() + kSize + 4, bytes.end());
        return mode;
    }
};

} // namespace zor::vecdraft
