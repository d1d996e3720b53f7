/*
 * Packs values into a growing byte buffer, building wider integers from bytes lowest first so the
 * output is little-endian on any host. Begin notes where the record starts and writes a zero size.
 * End pads the record, checks the 32-bit limit and patches the size in, so each Begin must be
 * closed by End before the next one starts.
 */
#include "gdi/EmfRecordWriter.h"

#include "gdi/Canvas.h"

#include <bit>
#include <limits>

namespace zor::gdi {

namespace {
// The largest multiple of four that a 32-bit size field can hold.
constexpr std::uint64_t kMaxBytes = std::numeric_limits<std::uint32_t>::max() & ~3u;
}

void EmfRecordWriter::Begin(std::uint32_t type) {
    recordStart_ = data_.size();
    U32(type);
    U32(0); // size, filled in by End
}

void EmfRecordWriter::End() {
    while (data_.size() % 4 != 0)
        U8(0);
    CheckRoom(0);
    // The size covers the type and size fields and the padding, at offset 4 after the type: type,
    // size and 6 data bytes pad to 16.
    PatchU32(recordStart_ + 4, static_cast<std::uint32_t>(data_.size() - recordStart_));
    recordStart_ = -1;
    ++records_;
}

void EmfRecordWriter::U16(std::uint16_t value) {
    U8(static_cast<std::uint8_t>(value));
    U8(static_cast<std::uint8_t>(value >> 8));
}

void EmfRecordWriter::U32(std::uint32_t value) {
    U16(static_cast<std::uint16_t>(value));
    U16(static_cast<std::uint16_t>(value >> 16));
}

void EmfRecordWriter::F32(float value) {
    U32(std::bit_cast<std::uint32_t>(value));
}

void EmfRecordWriter::Rect(const zor::gdi::Rect& r) {
    I32(r.left);
    I32(r.top);
    I32(r.right);
    I32(r.bottom);
}

void EmfRecordWriter::Point(zor::gdi::Point p) {
    I32(p.x);
    I32(p.y);
}

std::uint32_t EmfRecordWriter::RecordOffset() const {
    return static_cast<std::uint32_t>(data_.size() - recordStart_);
}

void EmfRecordWriter::CheckRoom(std::uint64_t bytes) const {
    const auto size = static_cast<std::uint64_t>(data_.size());
    // Comparing against the limit minus bytes keeps the sum from overflowing.
    if (bytes > kMaxBytes || size > kMaxBytes - bytes)
        throw CanvasError("The metafile has grown past the 4 GB its format allows");
}

void EmfRecordWriter::PatchU32(qsizetype at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        data_[at + i] = static_cast<char>(value >> (8 * i));
}

} // namespace zor::gdi
