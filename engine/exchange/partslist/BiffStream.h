#pragma once

#include "exchange/files/ByteWriter.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace zor {

// Record types of the workbook stream.
enum TBiffRecord : std::uint16_t {
    brEof = 0x000A,
    brContinue = 0x003C,
    brWindow1 = 0x003D,
    brCodePage = 0x0042,
    brFont = 0x0031,
    brBoundSheet = 0x0085,
    brPalette = 0x0092,
    brSst = 0x00FC,
    brLabelSst = 0x00FD,
    brExtSst = 0x00FF,
    brDimensions = 0x0200,
    brBlank = 0x0201,
    brRow = 0x0208,
    brWindow2 = 0x023E,
    brStyle = 0x0293,
    brXf = 0x00E0,
    brBof = 0x0809,
};

// The bytes of a workbook stream, written record by record: a type, a length
// filled in when the record ends, and at most 8224 bytes of data.
class TBiffStream : public TByteWriter {
public:
    static constexpr std::size_t kMaxRecordData = 8224;

    void Begin(std::uint16_t type);
    // Throws std::logic_error for a record past the limit.
    void End();

    // UTF-16 units, one byte each when compressed.
    void Chars(std::u16string_view text, bool compressed);
    // A name of at most 255 units: its length byte, its flags and its characters.
    void ShortString(std::u16string_view text);

    // Stream offset of the next byte.
    std::size_t Position() const { return Size(); }
    // The next byte's offset in the open record, its header included.
    std::size_t RecordOffset() const { return Size() - recordStart_; }
    // Bytes the open record can still take.
    std::size_t Room() const { return kMaxRecordData + 4 - RecordOffset(); }

    // True when every unit fits one byte.
    static bool Compressible(std::u16string_view text);

private:
    std::size_t recordStart_ = 0;
};

} // namespace zor
