#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zor::dragdrop {

// How element records sit in the clipboard and drag blocks. These helpers only
// split and join blocks and check their lengths; reading the records inside is
// the element reader's work, which checks the rest.
//
//   Elements on the clipboard: one Elements record.
//   Elements in a drag:        one Elements record, then the drag offset as
//                              X, Y, Z little-endian doubles (24 bytes).
//   Templet element:           one Templet record.

// GUID, version and tree count.
inline constexpr std::size_t kElementsHeaderSize = 16 + 4 + 4;
// GUID and version.
inline constexpr std::size_t kTempletHeaderSize = 16 + 4;
inline constexpr std::size_t kDragPointSize = 3 * 8;

// From the point where the drag started to the centre of the dragged elements.
struct DragPoint {
    double X = 0;
    double Y = 0;
    double Z = 0;

    friend bool operator==(const DragPoint&, const DragPoint&) = default;
};

struct DragElements {
    std::span<const std::uint8_t> Record;
    DragPoint Offset;
};

using Bytes = std::span<const std::uint8_t>;

// The record of a clipboard block; none when the block cannot hold a record header.
std::optional<Bytes> ClipboardElements(Bytes block);

// Record and offset of a drag block: the last 24 bytes are the offset. None
// when the block cannot hold a record header and the offset, or when the
// offset is not a finite point.
std::optional<DragElements> SplitDragElements(Bytes block);
// Throws std::invalid_argument for a record shorter than its header.
std::vector<std::uint8_t> JoinDragElements(Bytes record, const DragPoint& offset);

// The record of a templet block; none when the block cannot hold a record header.
std::optional<Bytes> TempletRecord(Bytes block);

} // namespace zor::dragdrop
