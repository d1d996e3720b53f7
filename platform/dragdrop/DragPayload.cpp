/*
 * Splits and joins the byte blocks that carry element records. Each block is checked only for
 * being long enough for its header, and in drags a trailing 24-byte offset point is appended or
 * stripped.
 */
#include "dragdrop/DragPayload.h"

#include <bit>
#include <cmath>
#include <stdexcept>

namespace zor::dragdrop {

namespace {

double ReadDouble(const std::uint8_t* bytes) {
    std::uint64_t bits = 0;
    // Byte 7 is shifted in first, so byte 0 ends lowest. The result is little-endian whatever the
    // host's byte order.
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | bytes[i];
    return std::bit_cast<double>(bits);
}

void WriteDouble(double value, std::vector<std::uint8_t>& out) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

} // namespace

std::optional<Bytes> ClipboardElements(Bytes block) {
    if (block.size() < kElementsHeaderSize)
        return std::nullopt;
    // The span is returned unchanged and still points into the caller's block.
    return block;
}

std::optional<DragElements> SplitDragElements(Bytes block) {
    if (block.size() < kElementsHeaderSize + kDragPointSize)
        return std::nullopt;
    // For a 100-byte block the record is bytes 0 to 75 and the offset bytes 76 to 99. The smallest
    // block accepted is 48 bytes.
    const std::size_t recordSize = block.size() - kDragPointSize;
    const std::uint8_t* point = block.data() + recordSize;
    const DragPoint offset{ReadDouble(point), ReadDouble(point + 8), ReadDouble(point + 16)};
    // Elements moved by a non-finite offset would be lost.
    if (!std::isfinite(offset.X) || !std::isfinite(offset.Y) || !std::isfinite(offset.Z))
        return std::nullopt;
    // Record views the caller's block, which must outlive it.
    return DragElements{block.first(recordSize), offset};
}

std::vector<std::uint8_t> JoinDragElements(Bytes record, const DragPoint& offset) {
    if (record.size() < kElementsHeaderSize)
        throw std::invalid_argument("An elements record is shorter than its header");
    std::vector<std::uint8_t> block;
    // Room for the record and the point is reserved up front, so the three writes do not
    // reallocate.
    block.reserve(record.size() + kDragPointSize);
    block.assign(record.begin(), record.end());
    WriteDouble(offset.X, block);
    WriteDouble(offset.Y, block);
    WriteDouble(offset.Z, block);
    return block;
}

std::optional<Bytes> TempletRecord(Bytes block) {
    if (block.size() < kTempletHeaderSize)
        return std::nullopt;
    return block;
}

} // namespace zor::dragdrop
