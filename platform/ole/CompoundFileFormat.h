/*
 * Holds the numbers both sides agree on: the signature, sector and entry sizes, special sector
 * ids, entry types, and the byte offsets of header and entry fields. It also has small load and
 * store helpers that work on raw buffers.
 */
#pragma once

// Layout constants of compound files shared by the reader and the writer. The
// writer writes version 3; the reader also reads version 4, whose sectors are
// 4096 bytes and whose directory entries keep 64-bit stream sizes.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zor::ole::cfb {

inline constexpr std::uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

inline constexpr std::size_t kHeaderSize = 512;
inline constexpr std::size_t kSectorSize = 512; // version 3
inline constexpr std::uint16_t kSectorShiftV3 = 9;
inline constexpr std::uint16_t kSectorShiftV4 = 12;
inline constexpr std::size_t kMiniSectorSize = 64;
inline constexpr std::size_t kEntrySize = 128;
// Four 128-byte entries fit in a 512-byte sector, so a directory of 9 entries takes 3 sectors.
inline constexpr std::size_t kEntriesPerSector = kSectorSize / kEntrySize;
// A 512-byte sector holds 128 sector ids of 4 bytes each.
inline constexpr std::size_t kIdsPerSector = kSectorSize / 4;
// The header's own DIFAT starts at offset 76 and holds 109 ids; 76 + 436 = 512, so it ends exactly
// where the header ends.
inline constexpr std::size_t kHeaderDifatCount = 109;
// Streams shorter than this many bytes live in the mini stream; streams of this size or larger use
// regular sectors.
inline constexpr std::size_t kMiniStreamCutoff = 4096;
inline constexpr std::size_t kMaxNameUnits = 31; // 64 bytes with the terminator

inline constexpr std::uint32_t kMaxRegularSector = 0xFFFFFFFA;
inline constexpr std::uint32_t kDifatSector = 0xFFFFFFFC;
inline constexpr std::uint32_t kFatSector = 0xFFFFFFFD;
inline constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
inline constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;
// Has the same value as kFreeSector, but it is used in directory links, where it means no entry.
inline constexpr std::uint32_t kNoStream = 0xFFFFFFFF;

inline constexpr std::uint8_t kTypeStorage = 1;
inline constexpr std::uint8_t kTypeStream = 2;
inline constexpr std::uint8_t kTypeRoot = 5;
inline constexpr std::uint8_t kRed = 0;
inline constexpr std::uint8_t kBlack = 1;

// Header field offsets.
inline constexpr std::size_t kOffMinorVersion = 24;
inline constexpr std::size_t kOffMajorVersion = 26;
inline constexpr std::size_t kOffByteOrder = 28;
inline constexpr std::size_t kOffSectorShift = 30;
inline constexpr std::size_t kOffMiniSectorShift = 32;
inline constexpr std::size_t kOffFatCount = 44;
inline constexpr std::size_t kOffFirstDirectory = 48;
inline constexpr std::size_t kOffMiniCutoff = 56;
inline constexpr std::size_t kOffFirstMiniFat = 60;
inline constexpr std::size_t kOffMiniFatCount = 64;
inline constexpr std::size_t kOffFirstDifat = 68;
inline constexpr std::size_t kOffDifatCount = 72;
inline constexpr std::size_t kOffDifat = 76;

// Directory entry field offsets.
inline constexpr std::size_t kOffNameLength = 64;
inline constexpr std::size_t kOffType = 66;
inline constexpr std::size_t kOffColour = 67;
inline constexpr std::size_t kOffLeft = 68;
inline constexpr std::size_t kOffRight = 72;
inline constexpr std::size_t kOffChild = 76;
inline constexpr std::size_t kOffClassId = 80;
inline constexpr std::size_t kOffStart = 116;
// The size field takes 4 bytes in version 3 and 8 bytes in version 4, ending at byte 128 of the
// entry.
inline constexpr std::size_t kOffSize = 120;

// Builds the value from the low byte and then the high byte, so the result does not depend on host
// byte order.
inline std::uint16_t Get16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t Get32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void Put16(std::uint8_t* p, std::uint16_t v) {
    std::memcpy(p, &v, 2);
}
inline void Put32(std::uint8_t* p, std::uint32_t v) {
    std::memcpy(p, &v, 4);
}

} // namespace zor::ole::cfb
